/*
 * Records pen changes, moves and lines as enhanced metafile records in libuemf's memory. The
 * constructor writes the header and mapping mode, the drawing calls append to them, and finish
 * closes the file and copies its bytes out. Every record goes through append, and the first
 * failure sets failed_, after which calls add nothing and finish returns an empty vector.
 */
#include "output/metafile_surface.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <uemf.h>

namespace {

// libuemf builds the file in memory and writes it out only when finished;
// we take the finished bytes and save them ourselves, checked and atomically.
constexpr const char* kDiscard = "/dev/null";

constexpr char16_t kDescription[] = u"Zorvane\0MetaFile\0";

U_RECTL rectl_of(const Rect& rect) {
    U_RECTL r;
    r.left = rect.left;
    r.top = rect.top;
    r.right = rect.right;
    r.bottom = rect.bottom;
    return r;
}

// Keeps the low eight bits, so 256 becomes 0 and is not held at 255.
std::uint8_t channel(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

// Owns libuemf's two objects; a null pointer means there is nothing to free, which is why the
// constructor resets a pointer whose creation failed.
struct MetafileSurface::Recording {
    EMFTRACK* track = nullptr;
    EMFHANDLES* handles = nullptr;
    ~Recording() {
        if (track != nullptr) {
            emf_free(&track);
        }
        if (handles != nullptr) {
            emf_htable_free(&handles);
        }
    }
};

MetafileSurface::MetafileSurface(MapMode mode, const MetafileExtent& extent)
    : recording_(std::make_unique<Recording>()) {
    if (emf_start(kDiscard, 4096, 4096, &recording_->track) != 0) {
        recording_->track = nullptr;
        failed_ = true;
        return;
    }
    if (emf_htable_create(128, 128, &recording_->handles) != 0) {
        recording_->handles = nullptr;
        failed_ = true;
        return;
    }
    // Both NULs that close the description count; the array holds one more.
    std::uint16_t description[std::size(kDescription)];
    // Copied because char16_t and the uint16_t that the header setter takes are distinct types.
    std::copy(std::begin(kDescription), std::end(kDescription), description);
    const auto length = static_cast<U_CBSTR>(std::size(kDescription));
    append(U_EMRHEADER_set(rectl_of(extent.bounds), rectl_of(extent.frame), nullptr, length,
                           description, sizel_set(kReferenceWidthPixels, kReferenceHeightPixels),
                           sizel_set(kReferenceWidthMillimetres, kReferenceHeightMillimetres), 0));
    // The enumerators have the numbers the record stores, so a cast is enough.
    append(U_EMRSETMAPMODE_set(static_cast<std::uint32_t>(mode)));
}

MetafileSurface::~MetafileSurface() = default;

// Takes ownership of made in every case, so the record is freed even when it is refused. A null
// record, from a setter that failed, counts as a failure too.
bool MetafileSurface::append(char* made) {
    // libuemf's setters hand over a malloc'd record, and emf_append copies it.
    const std::unique_ptr<char, decltype(&std::free)> record(made, &std::free);
    if (failed_ || record == nullptr) {
        failed_ = true;
        return false;
    }
    if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(record.get()), recording_->track,
                   U_REC_KEEP) != 0) {
        failed_ = true;
        return false;
    }
    return true;
}

void MetafileSurface::select_pen(int width, int red, int green, int blue) {
    if (failed_) {
        return;
    }
    std::uint32_t pen = 0;
    const U_LOGPEN logpen = logpen_set(U_PS_SOLID, point_set(std::max(width, 0), 0),
                                       colorref_set(channel(red), channel(green), channel(blue)));
    if (!append(createpen_set(&pen, recording_->handles, logpen)) ||
        !append(selectobject_set(pen, recording_->handles))) {
        return;
    }
    // The old pen goes only after the new one is selected, since a selected pen must not be
    // deleted. On the first call pen_ is 0 and there is none to delete.
    if (pen_ != 0) {
        append(deleteobject_set(&pen_, recording_->handles));
    }
    pen_ = pen;
}

void MetafileSurface::move_to(int x, int y) {
    if (!failed_) {
        append(U_EMRMOVETOEX_set(point32_set(x, y)));
    }
}

void MetafileSurface::line_to(int x, int y) {
    if (!failed_) {
        append(U_EMRLINETO_set(point32_set(x, y)));
    }
}

std::vector<std::uint8_t> MetafileSurface::finish() {
    if (!failed_ && pen_ != 0) {
        // A pen is deleted only when it is no longer selected.
        if (append(selectobject_set(U_BLACK_PEN, recording_->handles))) {
            append(deleteobject_set(&pen_, recording_->handles));
        }
        pen_ = 0;
    }
    if (!failed_) {
        // The end record must be the last one, so it follows the pen's deletion.
        append(U_EMREOF_set(0, nullptr, recording_->track));
    }
    if (!failed_ && emf_finish(recording_->track, recording_->handles) != 0) {
        failed_ = true;
    }
    std::vector<std::uint8_t> bytes;
    if (!failed_) {
        // Copied out because the buffer belongs to track and is freed with Recording.
        const auto* data = reinterpret_cast<const std::uint8_t*>(recording_->track->buf);
        bytes.assign(data, data + recording_->track->used);
    }
    // Set after success as well: later drawing calls do nothing, and a second finish returns no
    // bytes.
    failed_ = true;
    return bytes;
}
