// The page-file rewriter: copies one intermediate page file (a page of the
// engine or a crop-mark file) into the sheet file, moving every drawn
// coordinate to the page's place on the sheet -- turned by a quarter-turn
// code, optionally scaled, then shifted -- and reads a page file's size.
//
// What moves: straight lines, arcs and circles (arc angles follow a turn),
// text positions (their options and TL values stay as they are) and text
// rotations (a turned page's "<TA RA=" adds the turn), polyline
// and rounded-rectangle vertices, image positions, photo frames (turned
// with the page). What stays:
// Bezier and spline blocks, arc text, ellipses and elliptical arcs, text
// blocks, "P" lines other than the above, clip and mask groups, other tags.
#pragma once

#include <string>
#include <string_view>

#include "pagefile/buf_file_vusk.h"
#include "ulvane_state.h"

// How a page is turned: (x, y) becomes
//   1 (-y, x)   a quarter turn anticlockwise,
//   2 (-x, -y)  a half turn,
//   3 (y, -x)   a quarter turn clockwise.
enum RotationCode : int { kTurnNone = 0, kTurnLeft = 1, kTurnHalf = 2, kTurnRight = 3 };

class COutFileMen : public CBufFileVusk {
public:
    static constexpr int kDefaultBufSize = 1024;
    // ReadPSize: the file has no "<HD PSIZE=" line.
    static constexpr int kNoPageSize = 1;

    explicit COutFileMen(int bufSize = kDefaultBufSize) : CBufFileVusk(bufSize) {}

    // Copies the page file at path into target, shifted by offset. The file
    // is opened with the retries of the module state (each failure logged).
    // 0, or -1 when it cannot be opened.
    int InsFile(COutFileMen& target, UlvanePoint offset, const std::string& path);
    // The same turned by rotation and shifted by offset + (dx, dy); one
    // attempt to open, nothing logged.
    int InsFileRotated(COutFileMen& target, UlvanePoint offset, const std::string& path, int rotation,
                       double dx, double dy);
    // The size of the "<HD PSIZE=" line. 0; -1 when the file cannot be
    // opened; kNoPageSize when it has no such line (width and height are
    // left as they were in both cases).
    int ReadPSize(const std::string& path, double& width, double& height);

    // Scaling of the inserted coordinates (the composer's stretch): on with
    // the factors, or off.
    void SetScale(double sx, double sy) {
        m_bScale = true;
        m_scale = {sx, sy};
    }
    void SetScaleOff() {
        m_bScale = false;
        m_scale = {1.0, 1.0};
    }

    // One line of a page file as the copy writes it; false when the line is
    // not written at all. Exposed for the tests; the copy calls it for
    // every line after the insert header.
    bool RewriteLine(std::string_view line, std::string& out);
    // Back to the state before the first line of a file.
    void ResetLineState() { m_blocks = 0; }
    void SetPlacement(UlvanePoint offset, int rotation) {
        m_offset = offset;
        m_rotation = rotation;
    }

private:
    int CopyOpenFile(COutFileMen& target);
    bool OpenWithRetries(const std::string& path);

    // The point (x, y) turned, scaled and shifted.
    UlvanePoint Moved(double x, double y) const;
    // Writes the point (x, y) turned, scaled and shifted.
    void AppendMoved(std::string& out, double x, double y) const;
    // Reads one point at pos (blanks, tabs and commas before each number
    // skipped; a missing number is 0) and appends it moved.
    void MovePoint(std::string_view line, size_t& pos, std::string& out) const;
    bool RewriteArc(std::string_view line, std::string& out) const;
    bool RewriteText(std::string_view line, std::string& out) const;
    bool RewriteImage(std::string_view line, std::string& out) const;
    bool RewritePhoto(std::string_view line, std::string& out) const;
    bool RewriteRotation(std::string_view line, std::string& out) const;

    // Blocks that stay open over several lines (bits of kBlock*).
    unsigned m_blocks = 0;
    UlvanePoint m_offset;
    int m_rotation = kTurnNone;
    bool m_bScale = false;
    UlvanePoint m_scale{1.0, 1.0};
};
