#include "sheet_composer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>

#include "job_log.h"
#include "out_file_men.h"
#include "pagefile/page_num.h"
#include "platform/file_system.h"

namespace {

// Large buffers for the sheet and the pages copied into it: a sheet of a
// hundred pages is many megabytes, and each buffer refill is a system call
// (the copy runs at about 90 MB/s with 4 KB and 8 KB buffers, 130 MB/s with
// 64 KB). The bytes written do not depend on the sizes.
constexpr int kSheetBufSize = 64 * 1024;
constexpr int kInsertBufSize = 64 * 1024;
constexpr int kSizeBufSize = 1024;
constexpr int kSheetError = -8;
// ChgOrder turns sheets of up to 10 positions.
constexpr int kTurnedSheetMax = 10;

// Page sizes read so far, by page file.
class PageSizes {
public:
    std::optional<UlvanePoint> Of(const std::string& path) {
        auto it = m_sizes.find(path);
        if (it != m_sizes.end()) return it->second;
        COutFileMen reader(kSizeBufSize);
        UlvanePoint size;
        std::optional<UlvanePoint> found;
        const int r = reader.ReadPSize(path, size.x, size.y);
        if (r == 0) found = size;
        else if (r == COutFileMen::kNoPageSize) WriteJobLogF("ReadPSize PSIZE Not Found %s", LogPath(path).c_str());
        else WriteJobLogF("ReadPSize Input File Read Faild %s", LogPath(path).c_str());
        m_sizes.emplace(path, found);
        return found;
    }

private:
    std::map<std::string, std::optional<UlvanePoint>> m_sizes;
};

// Opens the hidden file the sheet is composed into, beside the sheet's
// name. The back of a two-sided print job follows the front in one file:
// the front sheet (waiting in its own hidden file, or else the sheet file
// under its name, when there is one) is copied in first, then
// "<HD PGCHG>" follows.
bool OpenSheet(COutFileMen& sheet, CPageFilePlace& place, const std::string& path, JobOutputs* outputs) {
    sheet.ResetWrite();
    if (!place.Create(sheet, path)) return false;
    if (g_UlvState.side != kSideBackPrint) return true;
    platform::File front;
    const bool waiting = outputs && outputs->frontSheet.Pending();
    if (front.Open(waiting ? platform::NativePathToAnsi(HiddenNameOf(outputs->frontSheet)) : path,
                   platform::File::kModeRead | platform::File::kTypeBinary)) {
        try {
            sheet.CopyFrom(front, INT64_MAX);
        } catch (const platform::FileException&) {
            return false;
        }
    } else if (waiting || front.LastError() != ENOENT) {
        return false;
    }
    sheet.WriteLine("<HD PGCHG>");
    return true;
}

std::string CropMarkPath(const CBlkAray& blk, const std::string& home) {
    if (g_UlvState.explicitFolders) return g_UlvState.tmbDir + blk.m_strTmb;
    return home + "PATTERN\\" + blk.m_strTmb;
}

}  // namespace

std::string SheetPath(const std::string& home) {
    if (g_UlvState.explicitFolders) return g_UlvState.outDir + "PageUp.utf";
    return home + "UTF\\PageUp.utf";
}

int ComposeSheet(CDataAray& pattern, const CBlkAray& blk, const std::string& home, int& rotation,
                 UlvanePoint sheetOffset, UlvanePoint stretch, std::string& sheetPath, int tp, JobOutputs* outputs) {
    rotation = 0;
    sheetPath = SheetPath(home);
    // The front sheet of a two-sided print job waits for its back; any
    // other sheet takes its name at its end.
    const bool waitsForBack = outputs && g_UlvState.side == kSideFront && tp != 0;
    std::optional<CPageFilePlace> ownPlace;
    CPageFilePlace& place = waitsForBack ? outputs->frontSheet
                            : outputs    ? ownPlace.emplace(outputs->sweep)
                                         : ownPlace.emplace();
    COutFileMen sheet(kSheetBufSize);
    if (!OpenSheet(sheet, place, sheetPath, outputs)) {
        sheet.Close();
        place.Discard();
        return kSheetError;
    }

    std::string line("<HD PSIZE=");
    pagenum::AppendFixed2(line, blk.m_paper.x);
    line += ',';
    pagenum::AppendFixed2(line, blk.m_paper.y);
    line += '>';
    sheet.WriteLine(line);

    // Crop marks, stretched about the grid origin.
    COutFileMen inserter(kInsertBufSize);
    inserter.SetScale(stretch.x, stretch.y);
    if (!blk.m_strTmb.empty()) {
        UlvanePoint p{blk.m_tmbOfs.x + sheetOffset.x, blk.m_tmbOfs.y + sheetOffset.y};
        if (stretch.x != 1.0) p.x -= (blk.m_ofs.x - blk.m_tmbOfs.x) * (stretch.x - 1.0);
        if (stretch.y != 1.0) p.y -= (blk.m_ofs.y - blk.m_tmbOfs.y) * (stretch.y - 1.0);
        inserter.InsFile(sheet, p, CropMarkPath(blk, home));
    }

    const int n = blk.GetPageCount();
    // Positions past both the data order and the turned orders hold no page.
    const int positions =
        std::min(n, std::max(static_cast<int>(std::min<size_t>(pattern.m_nDataOrder.size(), INT32_MAX)),
                             kTurnedSheetMax));
    const bool backRule =
        (g_UlvState.uramenKaiten != 0 && g_UlvState.side == kSideBackPrint) || g_UlvState.uramenKaiten == 9;
    PageSizes sizes;
    UlvanePoint halfTurnShift;

    // The first page with a size decides the rotation code, unless every
    // page is turned on its own (Tatekaiten).
    for (int i = 0; i < std::min(pattern.m_nDataNum, positions); ++i) {
        const std::string* page = pattern.GetPageFile(i, n);
        if (!page) continue;
        const std::optional<UlvanePoint> size = sizes.Of(*page);
        if (!size) continue;  // no part in the decision
        const bool portrait = size->y > size->x;
        if (backRule) {
            halfTurnShift = {size->x * stretch.x, size->y * stretch.y};
            rotation = (g_UlvState.uramenKaiten == 2 || portrait) ? kTurnRight : kTurnNone;
        } else if (g_UlvState.tatekaiten == 0) {
            rotation = portrait ? kTurnRight : kTurnNone;
        } else {
            continue;
        }
        if (rotation != kTurnNone) pattern.SetTate();
        break;
    }

    if (pattern.IsOneUp() && g_UlvState.recordLineCount == 1) {
        // One page alone, at position 1 (position 0 on a sheet that has no
        // second position), the position neither shifted nor stretched.
        if (const std::string* page = pattern.GetPageFile(0, n))
            inserter.InsFile(sheet, blk.GetPagePos(n > 1 ? 1 : 0), *page);
    } else {
        inserter.SetScaleOff();
        const int64_t repeat = pattern.RepeatCount();
        for (int i = 0; i < positions; ++i) {
            bool sheetFull = false;
            for (int64_t j = 0; j < repeat; ++j) {
                const int64_t k = i * repeat + j;
                if (k >= n) {
                    sheetFull = true;
                    break;
                }
                const std::string* page = pattern.GetPageFile(i, n);
                if (!page) continue;
                const UlvanePoint q = blk.GetPagePos(static_cast<int>(k));
                UlvanePoint at{(q.x - blk.m_ofs.x) * stretch.x + sheetOffset.x + blk.m_ofs.x,
                               (q.y - blk.m_ofs.y) * stretch.y + sheetOffset.y + blk.m_ofs.y};
                if (backRule) {
                    UlvanePoint shift = halfTurnShift;
                    if (const auto size = sizes.Of(*page)) shift = {size->x * stretch.x, size->y * stretch.y};
                    inserter.InsFileRotated(sheet, at, *page, kTurnHalf, shift.x, shift.y);
                    continue;
                }
                if (g_UlvState.tatekaiten != 0 && tp == 1) {
                    // A portrait page lies on its side, turned by its own
                    // height.
                    const auto size = sizes.Of(*page);
                    if (size && size->y > size->x) {
                        at.y -= size->y - size->x;
                        inserter.InsFileRotated(sheet, at, *page, kTurnRight, 0.0, size->y);
                        continue;
                    }
                }
                inserter.InsFile(sheet, at, *page);
            }
            if (sheetFull) break;
        }
    }

    const int flushed = sheet.Flush();
    sheet.Close();
    if (flushed != 0) {
        place.Discard();
        return kSheetError;
    }
    if (waitsForBack) {
        outputs->frontSheetName = sheetPath;
        return 0;
    }
    return place.Place(sheetPath) ? 0 : kSheetError;
}
