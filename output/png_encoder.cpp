#include "output/png_encoder.h"

#include "parallel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <zlib.h>

namespace {

constexpr int kBytesPerPixel = 3;
constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kFilterUp = 2;
constexpr std::size_t kMaxChunkData = 0x7FFFFFFF;
// zlib's header for a 32 KB window at its fastest level (FLEVEL 0).
constexpr unsigned char kZlibHeader[] = {0x78, 0x01};

// One band's piece of the zlib stream, and what the stream's checksum needs
// of it: the Adler-32 and length of the filtered rows it holds.
struct Piece {
    std::vector<unsigned char> bytes;
    uLong adler = 0;
    std::size_t raw_size = 0;
};

// A worker's raw deflater, reset for each band so that its window and tables
// are allocated once, and its scratch row.
class BandDeflater {
public:
    explicit BandDeflater(std::size_t row_bytes) : row_(row_bytes) {
        ready_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8,
                              Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~BandDeflater() {
        if (ready_) {
            deflateEnd(&stream_);
        }
    }
    BandDeflater(const BandDeflater&) = delete;
    BandDeflater& operator=(const BandDeflater&) = delete;

    bool ready() const { return ready_; }

    // Filters and deflates the rows; the last band finishes the stream, the
    // others end on a byte boundary so that the next piece follows directly.
    bool deflate_band(PixelRows rows, int count, int width, bool last, Piece* piece) {
        if (deflateReset(&stream_) != Z_OK) {
            return false;
        }
        // Room for a drawing that deflates to a thirtieth, as lines on white do;
        // more is added as needed.
        piece->bytes.resize(row_.size() * static_cast<std::size_t>(count) / 32 + 256);
        piece->adler = adler32(0, nullptr, 0);
        piece->raw_size = 0;
        used_ = 0;
        const std::uint32_t* above = nullptr;
        for (int y = 0; y < count; ++y) {
            const std::uint32_t* row = rows.first + y * rows.stride;
            filter_row(row, above, width);
            piece->adler = adler32(piece->adler, row_.data(), static_cast<uInt>(row_.size()));
            piece->raw_size += row_.size();
            if (!deflate_bytes(row_.data(), row_.size(), Z_NO_FLUSH, piece)) {
                return false;
            }
            above = row;
        }
        if (!deflate_bytes(nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH, piece)) {
            return false;
        }
        piece->bytes.resize(used_);
        return true;
    }

private:
    // A band's first row unfiltered, so that no band needs another's rows;
    // the rest as the difference from the row above, which in drawings of
    // lines on a plain ground is mostly zero.
    void filter_row(const std::uint32_t* row, const std::uint32_t* above, int width) {
        unsigned char* out = row_.data();
        *out++ = above ? kFilterUp : kFilterNone;
        for (int x = 0; x < width; ++x, out += kBytesPerPixel) {
            const std::uint32_t p = row[x];
            const std::uint32_t q = above ? above[x] : 0;
            out[0] = static_cast<unsigned char>((p >> 16) - (q >> 16));
            out[1] = static_cast<unsigned char>((p >> 8) - (q >> 8));
            out[2] = static_cast<unsigned char>(p - q);
        }
    }

    // Feeds the bytes in, growing the piece whenever deflate fills it.
    bool deflate_bytes(const unsigned char* data, std::size_t size, int flush, Piece* piece) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(size);
        for (;;) {
            if (used_ == piece->bytes.size()) {
                piece->bytes.resize(piece->bytes.size() * 2);
            }
            const std::size_t room = std::min<std::size_t>(piece->bytes.size() - used_,
                                                           std::numeric_limits<uInt>::max());
            stream_.next_out = piece->bytes.data() + used_;
            stream_.avail_out = static_cast<uInt>(room);
            const int result = deflate(&stream_, flush);
            used_ += room - stream_.avail_out;
            if (result == Z_STREAM_ERROR) {
                return false;
            }
            if (flush == Z_FINISH ? result == Z_STREAM_END
                                  : stream_.avail_in == 0 && stream_.avail_out != 0) {
                return true;
            }
        }
    }

    z_stream stream_{};
    bool ready_ = false;
    std::vector<unsigned char> row_;
    std::size_t used_ = 0;
};

void append_u32(std::vector<unsigned char>* out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out->push_back(static_cast<unsigned char>(value >> shift));
    }
}

// A chunk whose data is the given parts one after another.
struct Bytes {
    const unsigned char* data;
    std::size_t size;
};
void append_chunk(std::vector<unsigned char>* out, const char (&type)[5],
                  std::initializer_list<Bytes> parts) {
    std::size_t length = 0;
    for (const Bytes& part : parts) {
        length += part.size;
    }
    append_u32(out, static_cast<std::uint32_t>(length));
    const std::size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    for (const Bytes& part : parts) {
        out->insert(out->end(), part.data, part.data + part.size);
    }
    append_u32(out, static_cast<std::uint32_t>(
                        crc32(0, out->data() + start, static_cast<uInt>(out->size() - start))));
}

// The zlib stream of one image as chunks of the given type: the header
// before the first band's piece, the combined checksum after the last. With
// a sequence, each chunk's data starts with its next number (fdAT).
bool append_image_chunks(std::vector<unsigned char>* file, const char (&type)[5],
                         const std::vector<Piece>& pieces, std::uint32_t* sequence) {
    const std::size_t numbered = sequence ? 4 : 0;
    uLong adler = adler32(0, nullptr, 0);
    std::size_t size = sizeof kZlibHeader + 4;
    for (const Piece& piece : pieces) {
        if (piece.bytes.size() > kMaxChunkData - sizeof kZlibHeader - 4 - numbered) {
            return false;
        }
        size += piece.bytes.size() + 12 + numbered;
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.raw_size));
    }
    file->reserve(file->size() + size);
    std::vector<unsigned char> trailer;
    append_u32(&trailer, static_cast<std::uint32_t>(adler));
    std::vector<unsigned char> number;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == pieces.size();
        number.clear();
        if (sequence) {
            append_u32(&number, (*sequence)++);
        }
        append_chunk(file, type,
                     {{number.data(), number.size()},
                      {kZlibHeader, first ? sizeof kZlibHeader : 0},
                      {pieces[i].bytes.data(), pieces[i].bytes.size()},
                      {trailer.data(), last ? trailer.size() : 0}});
    }
    return true;
}

// The signature and the header of an 8-bit RGB image.
std::vector<unsigned char> png_start(int width, int height) {
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    append_u32(&header, static_cast<std::uint32_t>(width));
    append_u32(&header, static_cast<std::uint32_t>(height));
    // 8 bits a channel, RGB, deflate, adaptive filters, not interlaced.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    append_chunk(&file, "IHDR", {{header.data(), header.size()}});
    return file;
}

// Every band of the image filtered and deflated; empty when one failed.
std::vector<Piece> deflate_image(int width, int height, int band_rows, int threads,
                                 const BandSource& source) {
    const std::size_t row_bytes = 1 + static_cast<std::size_t>(width) * kBytesPerPixel;
    if (width < 1 || height < 1 || band_rows < 1 || row_bytes > std::numeric_limits<uInt>::max()) {
        return {};
    }
    const int bands = (height - 1) / band_rows + 1;
    const int workers = std::clamp(threads, 1, bands);
    try {
        std::vector<Piece> pieces(static_cast<std::size_t>(bands));
        std::vector<std::unique_ptr<BandDeflater>> deflaters(static_cast<std::size_t>(workers));
        std::atomic<bool> failed{false};
        parallel_for(bands, workers, [&](int band, int worker) {
            if (failed) {
                return;
            }
            try {
                auto& deflater = deflaters[static_cast<std::size_t>(worker)];
                if (!deflater) {
                    deflater = std::make_unique<BandDeflater>(row_bytes);
                }
                const int top = band * band_rows;
                const int rows = std::min(band_rows, height - top);
                const PixelRows pixels = source(top, rows, worker);
                if (!deflater->ready() || !pixels.first ||
                    !deflater->deflate_band(pixels, rows, width, band + 1 == bands,
                                            &pieces[static_cast<std::size_t>(band)])) {
                    failed = true;
                }
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        });
        return failed ? std::vector<Piece>() : pieces;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

std::vector<unsigned char> encode_png(int width, int height, int band_rows, int threads,
                                      const BandSource& source) {
    try {
        const std::vector<Piece> pieces = deflate_image(width, height, band_rows, threads, source);
        std::vector<unsigned char> file = png_start(width, height);
        if (pieces.empty() || !append_image_chunks(&file, "IDAT", pieces, nullptr)) {
            return {};
        }
        append_chunk(&file, "IEND", {});
        return file;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool frame_area_fits(const FrameArea& area, int width, int height, bool first) {
    if (first) {
        return area.left == 0 && area.top == 0 && area.width == width && area.height == height;
    }
    return area.left >= 0 && area.top >= 0 && area.width >= 1 && area.height >= 1 &&
           area.width <= width - area.left && area.height <= height - area.top;
}

ApngEncoder::ApngEncoder(int width, int height, int band_rows, int threads)
    : width_(width), height_(height), band_rows_(band_rows), threads_(threads) {}

bool ApngEncoder::add_frame(const FrameArea& area, const BandSource& source,
                            std::uint32_t delay_ms) {
    failed_ = failed_ || !frame_area_fits(area, width_, height_, frame_count_ == 0);
    if (failed_) {
        return false;
    }
    try {
        const std::vector<Piece> pieces =
            deflate_image(area.width, area.height, band_rows_, threads_, source);
        failed_ = pieces.empty();
        if (failed_) {
            return false;
        }
        // The area, shown for its delay and then left as it is: the frames
        // are opaque, so each one replaces what lies under it.
        std::vector<unsigned char> control;
        append_u32(&control, sequence_++);
        append_u32(&control, static_cast<std::uint32_t>(area.width));
        append_u32(&control, static_cast<std::uint32_t>(area.height));
        append_u32(&control, static_cast<std::uint32_t>(area.left));
        append_u32(&control, static_cast<std::uint32_t>(area.top));
        // The delay is a 16-bit fraction of a second: in thousandths while
        // they fit, else in hundredths or tenths, rounded.
        std::uint32_t delay = delay_ms;
        std::uint16_t per_second = 1000;
        for (; delay > 0xFFFF && per_second > 1; per_second /= 10) {
            delay = (delay + 5) / 10;
        }
        delay = std::min<std::uint32_t>(delay, 0xFFFF);
        control.insert(control.end(), {static_cast<unsigned char>(delay >> 8),
                                       static_cast<unsigned char>(delay & 0xFF),
                                       static_cast<unsigned char>(per_second >> 8),
                                       static_cast<unsigned char>(per_second & 0xFF), 0, 0});
        append_chunk(&frames_, "fcTL", {{control.data(), control.size()}});
        // The first frame is also the still picture of a reader without APNG.
        failed_ = !(frame_count_ == 0 ? append_image_chunks(&frames_, "IDAT", pieces, nullptr)
                                      : append_image_chunks(&frames_, "fdAT", pieces, &sequence_));
        ++frame_count_;
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
    return !failed_;
}

std::vector<unsigned char> ApngEncoder::finish(std::uint32_t plays) {
    if (failed_ || frame_count_ == 0) {
        return {};
    }
    try {
        std::vector<unsigned char> file = png_start(width_, height_);
        std::vector<unsigned char> animation;
        append_u32(&animation, frame_count_);
        append_u32(&animation, plays);
        append_chunk(&file, "acTL", {{animation.data(), animation.size()}});
        file.insert(file.end(), frames_.begin(), frames_.end());
        append_chunk(&file, "IEND", {});
        return file;
    } catch (const std::bad_alloc&) {
        return {};
    }
}
