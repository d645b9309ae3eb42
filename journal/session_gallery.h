#pragma once
// What a session's gallery shows (output/gallery_site.h), read from its file.

#include "journal/session_file.h"
#include "output/gallery_site.h"

#include <string>

// Every generation with its figures, the current line (the newest state's
// generation's ancestry) and the favourites; name heads the pages. Its
// lifers (each generation's newest state's) are read through reader as the
// gallery is written, so reader must outlive it. Throws SessionError, and so
// does writing the gallery.
GallerySession session_gallery(SessionReader& reader, const std::string& name);

// How a lifer came to be, as the gallery says it: "crossed", "mutated"
// (a subtree grown in while bred), "crossed and mutated", "copied", "fresh",
// or "edited (mutate)", "edited (paste)", "edited (load)".
std::string lifer_origin_text(const Parentage& parentage);
