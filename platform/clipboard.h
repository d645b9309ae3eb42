#pragma once
// The clipboard: a program goes on it as text together with its picture, as
// an enhanced metafile in the flavours that Inkscape and LibreOffice read
// and as a raster image for everything else; only text is read back.

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane {

inline constexpr const char* kEmfMimeTypes[] = {
    "image/x-emf",
    "image/emf",
    "application/x-openoffice-emf;windows_formatname=\"Image EMF\"",
};

struct ClipboardContent {
    std::string text;              // empty: no text flavour
    std::vector<std::uint8_t> emf; // empty: no metafile flavours
    QImage image;                  // null: no raster flavour
};

// Replaces what the clipboard holds with every flavour of content; false
// when there is no clipboard to put it on.
bool set_clipboard(const ClipboardContent& content);

// Whether a clipboard can be reached at all.
bool clipboard_available();

// The clipboard's text; nothing when it holds none.
std::optional<std::string> clipboard_text();

} // namespace zorvane
