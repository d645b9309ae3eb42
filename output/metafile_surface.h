#pragma once
// A surface that records what it is given as an enhanced metafile, through
// libuemf: the header (bounds, frame, the description "Zorvane" NUL
// "MetaFile" NUL NUL), the mapping mode, then a pen created, selected and the
// previous one deleted for every select_pen, a move-to and a line-to record
// for each call, and the end-of-file record when finished.

#include "interp/surface.h"
#include "output/metafile_frame.h"

#include <cstdint>
#include <memory>
#include <vector>

class MetafileSurface : public Surface {
public:
    MetafileSurface(MapMode mode, const MetafileExtent& extent);
    ~MetafileSurface() override;
    MetafileSurface(const MetafileSurface&) = delete;
    MetafileSurface& operator=(const MetafileSurface&) = delete;

    void select_pen(int width, int red, int green, int blue) override;
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;

    // The finished metafile's bytes; empty when any record could not be made.
    // The surface takes no more drawing afterwards.
    std::vector<std::uint8_t> finish();

private:
    struct Recording; // libuemf's tracking records, kept out of this header
    bool append(char* record);

    std::unique_ptr<Recording> recording_;
    std::uint32_t pen_ = 0; // 0 while no pen of ours is selected
    bool failed_ = false;
};
