#!/usr/bin/env bash
# zorvane-cli's readers of a session (history, export, lineage, stats) change
# no file and make none: as user nobody, on a read-only mount, with and
# without a write-ahead log beside the session, and beside another
# session's stray log. A session reached through a linked folder is written
# and read; a session file that is a link is refused.
#   read_only_sessions.sh ZORVANE_CLI
set -euo pipefail
cli=$(realpath "$1")
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: becoming user nobody and mounting take root"
    exit 77
fi
scratch=$(mktemp -d)
chmod 755 "$scratch"
mounted=""
cleanup() {
    if [ -n "$mounted" ]; then umount "$mounted"; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
mkdir -m 777 "$scratch/out"

fail() {
    echo "FAIL: $*"
    exit 1
}

# Every file in the folder with its SHA-256, and every link.
sums() {
    (cd "$1" && find . -type f -exec sha256sum {} + | sort && find . -type l | sort)
}

# as WHO COMMAND...: runs the command as root or as nobody.
as() {
    local who=$1
    shift
    if [ "$who" = nobody ]; then "${as_nobody[@]}" "$@"; else "$@"; fi
}

# readers WHO MUST FOLDER SESSION: the four readers of the session, run as
# WHO; each must succeed when MUST is "ok"; the folder's files are as they
# were after each.
readers() {
    local who=$1 must=$2 folder=$3 session=$4
    local before
    before=$(sums "$folder")
    rm -f "$scratch/out/g1.lpf"
    local runs=(
        "history $session"
        "export $session --generation 1 -o $scratch/out/g1.lpf"
        "lineage $session --generation 3 --lifer 0"
        "stats $session --generation 2"
    )
    for run in "${runs[@]}"; do
        # shellcheck disable=SC2086 # each run is words without spaces
        if ! as "$who" "$cli" $run >"$scratch/out/stdout" 2>"$scratch/out/stderr" &&
            [ "$must" = ok ]; then
            fail "$run as $who: $(cat "$scratch/out/stderr")"
        fi
        [ "$(sums "$folder")" = "$before" ] || fail "$run as $who changed the files in $folder"
    done
}

# best_of_first WHO SESSION: the best figure history gives generation 0.
best_of_first() {
    as "$1" "$cli" history "$2" | sed -n 2p | cut -d, -f3
}

# A session of generations 0 to 3, closed: no log beside it.
make_session() {
    (cd "$(dirname "$1")" &&
        "$cli" evolve --seed "$2" --generations 3 --turtles 16 --depth 6 \
            --journal "$(basename "$1")" -o /dev/null 2>/dev/null)
}

# live_copy SESSION FOLDER: a copy of the session with its log and the log's
# index, taken while a writer holds it with generation 0's best figure set to
# 99 in the log only.
live_copy() {
    local fifo="$scratch/fifo"
    mkfifo "$fifo"
    sqlite3 "$1" <"$fifo" >"$scratch/ready" &
    local writer=$!
    exec 3>"$fifo"
    echo "PRAGMA wal_autocheckpoint = 0; UPDATE generation SET best = 99 WHERE number = 0;" \
        "SELECT 'ready';" >&3
    for _ in $(seq 100); do
        grep -q ready "$scratch/ready" && break
        sleep 0.1
    done
    mkdir -p "$2"
    cp "$1" "$1-wal" "$1-shm" "$2/"
    exec 3>&-
    wait "$writer"
    rm "$fifo"
}

# The situations, each in its own folder as s.zvs.
make_situations() {
    local into=$1
    mkdir -p "$into/closed" "$into/source" "$into/stray"
    make_session "$into/closed/s.zvs" 0.5
    make_session "$into/source/s.zvs" 0.5
    live_copy "$into/source/s.zvs" "$into/logged"
    live_copy "$into/source/s.zvs" "$into/unindexed"
    rm "$into/unindexed/s.zvs-shm"
    make_session "$into/stray/other.zvs" 0.25
    live_copy "$into/stray/other.zvs" "$into/stray/copy"
    make_session "$into/stray/s.zvs" 0.5
    cp "$into/stray/copy/other.zvs-wal" "$into/stray/s.zvs-wal"
    rm -r "$into/source" "$into/stray/copy" "$into/stray/other.zvs"
}

# Every situation read as root and as nobody, the log's figure seen where
# there is a log of the session's own.
check_situations() {
    local at=$1
    for who in root nobody; do
        for s in closed logged unindexed; do
            readers "$who" ok "$at/$s" "$at/$s/s.zvs"
        done
        readers "$who" any "$at/stray" "$at/stray/s.zvs"
        for s in logged unindexed; do
            [ "$(best_of_first "$who" "$at/$s/s.zvs")" = 99 ] ||
                fail "$at/$s/s.zvs read as $who without its log"
        done
        [ "$(best_of_first "$who" "$at/closed/s.zvs")" != 99 ] || fail "the figure is not the log's"
    done
}

make_situations "$scratch/here"
check_situations "$scratch/here"

# The tool goes on in a session with a log and its index beside it: it reads
# the session before it opens it to write.
cp -r "$scratch/here/logged" "$scratch/going-on"
(cd "$scratch/going-on" &&
    "$cli" evolve --from s.zvs --generations 1 -o "$scratch/out/on.lpf" >/dev/null \
        2>"$scratch/out/stderr") || fail "evolve --from: $(cat "$scratch/out/stderr")"
[ "$("$cli" history "$scratch/going-on/s.zvs" | wc -l)" = 6 ] ||
    fail "evolve --from did not add its generation"

if mkdir "$scratch/ro" && mount -t tmpfs -o size=64m,mode=0755 tmpfs "$scratch/ro" 2>/dev/null; then
    mounted="$scratch/ro"
    make_situations "$scratch/ro"
    mount -o remount,ro "$scratch/ro"
    check_situations "$scratch/ro"
else
    echo "read-only mount: skipped, mounting is not permitted here"
fi

# Through a linked folder, the tool writes and reads a session.
mkdir "$scratch/real"
ln -s real "$scratch/data"
make_session "$scratch/data/linked.zvs" 0.5 || fail "evolve --journal through a linked folder"
[ -f "$scratch/real/linked.zvs" ] || fail "the session is not in the real folder"
readers root ok "$scratch/real" "$scratch/data/linked.zvs"

# A session file that is a link is refused, and nothing is followed.
ln -s linked.zvs "$scratch/real/link.zvs"
before=$(sums "$scratch/real")
for command in history "export --generation 1 -o $scratch/out/x.lpf" \
    "lineage --generation 1 --lifer 0" "stats --generation 1"; do
    read -ra words <<<"$command"
    if (cd "$scratch/real" && "$cli" "${words[0]}" link.zvs "${words[@]:1}" \
        >/dev/null 2>"$scratch/out/stderr"); then
        fail "$command read a linked session file"
    fi
    [ "$(cat "$scratch/out/stderr")" = "zorvane-cli: link.zvs: is a symbolic link" ] ||
        fail "$command: $(cat "$scratch/out/stderr")"
done
[ "$(sums "$scratch/real")" = "$before" ] || fail "a refused link changed the files"
echo "PASS"
