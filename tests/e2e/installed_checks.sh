# What a desktop and a shell find in an installed tree: sourced by the tests
# that install with cmake and that unpack the Debian package.
#   check_installed ROOT VERSION   (ROOT holds bin/ and share/, as /usr does)

fail() { echo "FAIL: $*"; exit 1; }

# Both programs answer --version and --help without a display and without
# the log file that a started program opens.
check_programs() {
    local root=$1 version=$2 program answer
    local workdir
    workdir=$(mktemp -d)
    for program in zorvane zorvane-cli; do
        [ -x "$root/bin/$program" ] || fail "no bin/$program"
        answer=$(cd "$workdir" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
                 "$root/bin/$program" --version) || fail "$program --version failed"
        [ "$answer" = "$program $version" ] || fail "$program --version said '$answer'"
        answer=$(cd "$workdir" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
                 "$root/bin/$program" --help) || fail "$program --help failed"
        [[ $answer == "Usage: $program "* ]] || fail "$program --help said '$answer'"
    done
    [ -z "$(ls -A "$workdir")" ] || fail "--version or --help left files: $(ls -A "$workdir")"
    rm -rf "$workdir"
}

check_desktop_entry() {
    local root=$1 line
    local entry="$root/share/applications/zorvane.desktop"
    [ -f "$entry" ] || fail "no desktop entry"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    for line in "[Desktop Entry]" "Type=Application" "Name=Zorvane" "Exec=zorvane %F" "Icon=zorvane"; do
        grep -qxF "$line" "$entry" || fail "desktop entry lacks $line"
    done
    grep -qE '^MimeType=(.*;)?application/x-zorvane-population;' "$entry" ||
        fail "desktop entry does not take population files"

    # The MIME package builds into a database that names *.lpf.
    local mime
    mime=$(mktemp -d)
    mkdir -p "$mime/packages"
    cp "$root/share/mime/packages/zorvane.xml" "$mime/packages/"
    update-mime-database "$mime" > /dev/null 2>&1 || fail "update-mime-database rejects zorvane.xml"
    grep -qE '^[0-9]+:application/x-zorvane-population:\*\.lpf$' "$mime/globs2" ||
        fail "the MIME database does not know *.lpf"
    grep -q 'txt' "$mime/globs2" && fail "the MIME package claims *.txt"
    rm -rf "$mime"

    local verdict
    verdict=$(appstreamcli validate --no-net "$root/share/metainfo/org.zorvane.Zorvane.metainfo.xml") ||
        fail "appstreamcli rejects the metainfo file: $verdict"
    verdict=$(appstreamcli validate-tree --no-net "$root") ||
        fail "appstreamcli rejects the installed tree: $verdict"
}

check_icons() {
    local root=$1 size icon
    for size in 16 22 24 32 48 64 128 256; do
        icon="$root/share/icons/hicolor/${size}x${size}/apps/zorvane.png"
        [ -f "$icon" ] || fail "no ${size}x${size} icon"
        [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
    done
    icon="$root/share/icons/hicolor/scalable/apps/zorvane.svg"
    [ -f "$icon" ] || fail "no scalable icon"
    [ "$(xmllint --xpath 'local-name(/*)' "$icon")" = svg ] || fail "$icon is not SVG"
    [ "$(xmllint --xpath 'string(/*/@viewBox)' "$icon")" = "0 0 256 256" ] ||
        fail "$icon is not square"
}

# The commands of `zorvane-cli --help`, and the options of one command's --help.
cli_commands() { "$1/bin/zorvane-cli" --help | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p'; }
cli_options() {
    "$1/bin/zorvane-cli" "$2" --help | grep -oE -- '(^|[][ ,])(-o|--[a-z][a-z-]*)' |
        sed 's/^[][ ,]//' | sort -u
}

check_manual_pages() {
    local root=$1 page text command option section
    local warnings
    warnings=$(mktemp)
    for page in zorvane zorvane-cli; do
        local file="$root/share/man/man1/$page.1.gz"
        [ -f "$file" ] || fail "no manual page $page.1"
        text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>"$warnings") ||
            fail "man -l $page.1 failed"
        [ -s "$warnings" ] && fail "man -l $page.1 warns: $(cat "$warnings")"
        for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
            grep -qx "$section" <<<"$text" || fail "$page.1 has no $section"
        done
    done
    rm -f "$warnings"
    # Each command of the tool has its section, naming each of its options.
    local source
    source=$(zcat "$root/share/man/man1/zorvane-cli.1.gz" | sed 's/\\-/-/g')
    for command in $(cli_commands "$root"); do
        section=$(awk -v c=".SS $command" '$0 == c {on = 1; next} /^\.S[SH]/ {on = 0} on' <<<"$source")
        [ -n "$section" ] || fail "zorvane-cli.1 has no section for $command (add a .SS to cli/zorvane-cli.1.in)"
        for option in $(cli_options "$root" "$command"); do
            grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$section" ||
                fail "zorvane-cli.1 does not name $command $option (cli/zorvane-cli.1.in)"
        done
    done
}

check_completion() {
    local root=$1 command options
    local script="$root/share/bash-completion/completions/zorvane-cli"
    [ -f "$script" ] || fail "no bash completion"
    bash -c 'source "$1" && complete -p zorvane-cli' _ "$script" > /dev/null ||
        fail "the completion script does not load"
    complete_words() { # the completions of a command line whose last word is being typed
        bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _zorvane_cli
                 printf "%s\n" "${COMPREPLY[@]}"' _ "$script" zorvane-cli "$@"
    }
    local commands
    commands=$(complete_words "")
    for command in $(cli_commands "$root"); do
        grep -qxF "$command" <<<"$commands" || fail "completion does not offer $command (add it to cli/zorvane-cli.bash-completion)"
        options=$(complete_words "$command" -)
        for option in $(cli_options "$root" "$command") --help; do
            grep -qxF -- "$option" <<<"$options" || fail "completion does not offer $command $option (cli/zorvane-cli.bash-completion)"
        done
    done
    [ "$(complete_words render --map H | sort | tr '\n' ' ')" = "HE HM " ] ||
        fail "completion does not offer the mapping modes"
}

check_installed() {
    check_programs "$1" "$2"
    check_desktop_entry "$1"
    check_icons "$1"
    check_manual_pages "$1"
    check_completion "$1"
}
