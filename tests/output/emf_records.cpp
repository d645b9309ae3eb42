/*
 * Walks the bytes of a metafile record by record and rebuilds the surface calls behind them, along
 * with the header's fields. Pen records maintain a table of live handles, and a selection looks
 * its pen up there to give the call a width and colour. Damage such as a bad record size returns
 * at once with error set, while a pen created twice or wrongly deleted sets error and lets the
 * walk go on. The closing checks compare the header's counts with what was walked.
 */
#include "tests/output/emf_records.h"

#include <cstring>
#include <map>
#include <uemf.h>

namespace {

Rect rect_of(const U_RECTL& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Copies the bytes out instead of casting the pointer, since a byte buffer promises no alignment
// for Record at that offset.
template <typename Record>
Record record_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    Record record;
    std::memcpy(&record, bytes.data() + at, sizeof record);
    return record;
}

} // namespace

EmfContent read_emf(const std::vector<std::uint8_t>& bytes) {
    EmfContent content;
    std::map<std::uint32_t, U_LOGPEN> pens;
    // A metafile starts out with the stock black pen selected, so a created pen may be deleted
    // before any selection.
    std::uint32_t selected = U_BLACK_PEN;
    std::size_t at = 0;
    bool header_seen = false;
    bool ended = false;
    std::uint32_t count = 0;
    while (at + sizeof(U_EMR) <= bytes.size() && !ended) {
        const U_EMR emr = record_at<U_EMR>(bytes, at);
        // A record must at least cover the common header, which also keeps the walk moving: with
        // nSize 0, at would stand still for ever.
        if (emr.nSize < sizeof(U_EMR) || emr.nSize % 4 != 0 || at + emr.nSize > bytes.size()) {
            content.error = "bad record size at " + std::to_string(at);
            return content;
        }
        ++count;
        if (!header_seen && emr.iType != U_EMR_HEADER) {
            content.error = "first record is not the header";
            return content;
        }
        switch (emr.iType) {
        case U_EMR_HEADER: {
            const auto header = record_at<U_EMRHEADER>(bytes, at);
            header_seen = true;
            content.bounds = rect_of(header.rclBounds);
            content.frame = rect_of(header.rclFrame);
            content.bytes = header.nBytes;
            content.records = header.nRecords;
            content.device_pixels[0] = header.szlDevice.cx;
            content.device_pixels[1] = header.szlDevice.cy;
            content.device_millimetres[0] = header.szlMillimeters.cx;
            content.device_millimetres[1] = header.szlMillimeters.cy;
            for (std::uint32_t i = 0; i < header.nDescription; ++i) {
                std::uint16_t c;
                std::memcpy(&c, bytes.data() + at + header.offDescription + 2 * i, 2);
                content.description.push_back(static_cast<char16_t>(c));
            }
            break;
        }
        case U_EMR_SETMAPMODE:
            content.map_mode = static_cast<int>(record_at<U_EMRSETMAPMODE>(bytes, at).iMode);
            break;
        case U_EMR_CREATEPEN: {
            const auto pen = record_at<U_EMRCREATEPEN>(bytes, at);
            if (pens.count(pen.ihPen) != 0) {
                content.error = "pen handle created twice";
            }
            pens[pen.ihPen] = pen.lopn;
            break;
        }
        case U_EMR_SELECTOBJECT: {
            const std::uint32_t handle = record_at<U_EMRSELECTOBJECT>(bytes, at).ihObject;
            // Selecting a stock object adds no call, but it still changes selected, and that frees
            // the previous pen for deletion.
            if ((handle & U_STOCK_OBJECT) == 0) {
                if (pens.count(handle) == 0) {
                    content.error = "selects a pen that does not exist";
                    return content;
                }
                const U_LOGPEN& pen = pens[handle];
                content.calls.push_back({SurfaceCall::SelectPen, pen.lopnWidth.x, pen.lopnColor.Red,
                                         pen.lopnColor.Green, pen.lopnColor.Blue});
            }
            selected = handle;
            break;
        }
        case U_EMR_DELETEOBJECT: {
            const std::uint32_t handle = record_at<U_EMRDELETEOBJECT>(bytes, at).ihObject;
            // The selected test comes first, so a pen deleted while selected stays in the table
            // and still counts in pens_alive.
            if (handle == selected || pens.erase(handle) == 0) {
                content.error = "deletes a selected or unknown pen";
            }
            break;
        }
        case U_EMR_MOVETOEX: {
            const auto move = record_at<U_EMRMOVETOEX>(bytes, at);
            content.calls.push_back({SurfaceCall::MoveTo, move.ptl.x, move.ptl.y, 0, 0});
            break;
        }
        case U_EMR_LINETO: {
            const auto line = record_at<U_EMRLINETO>(bytes, at);
            content.calls.push_back({SurfaceCall::LineTo, line.ptl.x, line.ptl.y, 0, 0});
            break;
        }
        case U_EMR_EOF:
            ended = true;
            break;
        default:
            content.error = "unexpected record " + std::to_string(emr.iType);
            return content;
        }
        // Steps over the end-of-file record too, so at equals the file's size when nothing follows
        // it.
        at += emr.nSize;
    }
    // A message set here replaces a pen error noted on the way. Empty input never enters the loop
    // and is reported as lacking its end-of-file record.
    if (!ended) {
        content.error = "no end-of-file record";
    } else if (at != bytes.size()) {
        content.error = "bytes after the end-of-file record";
    } else if (content.records != count || content.bytes != bytes.size()) {
        content.error = "header counts disagree with the file";
    }
    content.pens_alive = static_cast<int>(pens.size());
    return content;
}
