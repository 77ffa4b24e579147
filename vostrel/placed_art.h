// Placed EPS and Illustrator files of the EPS body (image records).
//
// Image kinds 0 and 1 place the file as an Illustrator placed-art block: a
// matrix line that maps the file's bounding box into the placement box,
// the file's name, and either the file's PostScript between
// "%%BeginDocument:" and "%%EndDocument" (kind 0) or an "%%IncludeFile:"
// reference (kind 1), closed by "~". Image kind 2 merges the art of an
// Illustrator file into the page: its path and text-position coordinates
// are mapped into the placement box line by line, a single layer loses its
// brackets, its fonts are noted and its gradients collected for the
// document's setup.
//
// Art without a usable bounding box (none, an empty box, or "(atend)" with
// no box in the trailer) is placed unscaled at its position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

class CAttriButes;
class CEpsFile;
struct CEpsBodyState;

// Leaves the record's placed file out of the page, nothing of it written:
// the page is converted on, and the conversion answers 1 for it and names
// the file and why in its log ("vostrel_u.log", LogPlacedFileLeftOut).
// Every writer of placed files calls it for an EPS or Illustrator file
// ("EPS" or "AI") that it does not place. Returns result, so that the
// writer may end with it.
int LeavePlacedFileOut(CAttriButes& reader, int result, std::string_view why);
// The usual reasons.
inline constexpr std::string_view kCannotBeOpened = "cannot be opened";
inline constexpr std::string_view kCannotBeRead = "cannot be read";

// Image kinds 0 and 1: the file as placed art, its PostScript copied in
// (kind 0) or referred to (kind 1); kind 2 copies it in as kind 0 does.
// 0 written, 1 not an EPS or Illustrator file (by the image name, or by a
// head without "%!PS-Adobe"), 2 the file cannot be opened (nothing written
// in either case).
int WritePlacedEps(CAttriButes& reader, CEpsFile& body);

// Image kind 2: the art of an Illustrator file merged into the page; sets
// the forced text state. A file that is not Illustrator art by its header
// (CEpsArtStyle) draws with procedures of its own: it is copied in whole
// (WritePlacedEps). Results as WritePlacedEps.
int MergePlacedArt(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state);

// What the head of a placed file tells.
struct EpsScan {
    enum Class { kDosEps = 1, kPlainFile = 4 };

    int nClass = kPlainFile;
    // Where the PostScript starts in the file: the first "%!PS-Adobe" of
    // the head (0 when there is none; the section offset of a DOS EPS).
    std::int64_t start = 0;
    // Whether the head holds that start: only then is the file an EPS file
    // or Illustrator art, to be placed at all.
    bool postScript = false;
    // Whether the header comments mark the file as Illustrator art, whose
    // lines can be merged into a page.
    bool illustrator = false;
    // One past the last byte of the PostScript: the end of the section of a
    // DOS EPS, else the file's length when it was scanned.
    std::int64_t end = 0;
    // The rest of the "%%BoundingBox:" or "%%HiResBoundingBox:" line, from
    // the blank after the colon; empty when the head has none.
    std::string bbox;
};

// The head size read and scanned.
inline constexpr std::size_t kEpsHeadSize = 4096;

// Reads up to kEpsHeadSize bytes from the start of the open file and scans
// them. A file that starts with the DOS EPS header (C5 D0 D3 C6) and whose
// section lies inside the file is scanned from its section; a header that
// points outside the file makes it a plain file. The bounding box is read
// from the header comments only (up to "%%EndComments", the first line that
// is no header comment, or an embedded document: CEpsArtStyle::EndsHead):
// the last "%%BoundingBox:", or a later "%%HiResBoundingBox:", which ends
// the scan; a box line without four numbers does not replace one with them.
// A box given as "(atend)" is read from the file's trailer.
// Returns the class. A read error travels as platform::FileException.
int ScanEpsHeader(platform::File& file, EpsScan& scan);

// Why a file whose head was scanned is no PostScript: "is empty", or "has
// no PostScript head".
std::string_view WhyNoPostScript(const EpsScan& scan);

// Opens the file (a regular file) and scans its head: the class, or -2
// when it cannot be opened or read.
int ScanEpsFile(const std::string& ansiPath, EpsScan& scan);

// The mark that ends copied art in the body: "_VostrelEndArt" and a run of
// "1"s longer than any run of digits after "_VostrelEndArt" in the bytes
// fed, so that the mark stands nowhere in them, not even as the start of a
// longer text. The prolog's guard (_VostrelArt) runs the art up to it.
class ArtEndMark {
public:
    void Feed(std::string_view bytes);
    std::string Mark() const;

private:
    static constexpr std::string_view kBase = "_VostrelEndArt";
    std::size_t m_nMatched = 0;  // characters of kBase matched so far
    bool m_bDigits = false;      // in the digits after kBase
    std::size_t m_nDigits = 0;
    std::size_t m_nLongest = 0;
};

// Feeds the PostScript from scan.start to scan.end to mark (a read error
// ends it). The file is left positioned anywhere.
void FeedSection(ArtEndMark& mark, platform::File& file, const EpsScan& scan);

// Copies the PostScript from scan.start to scan.end raw into the body
// (flushed first), without its end: a final Ctrl-Z, and when "%%EOF"
// stands before the trailing CR and LF, the "%%EOF" and what follows it.
// Then the line "\r%%EndDocument". The file is left positioned anywhere.
void CopyEpsBody(CEpsFile& body, platform::File& file, const EpsScan& scan);

// 1 when the file's text after its first "%%EndSetup", up to end, holds
// "_BeginLayer" at least twice, else 0. The file is set back to its start.
int HasLayers(platform::File& file, std::int64_t end);

// The mapping of a placed file's bounding box into the placement box.
struct Placement {
    double llx = 0.0, lly = 0.0;  // the box's lower left corner, points
    double sx = 1.0, sy = 1.0;
    double x0 = 0.0, y0 = 0.0;    // the placement's lower left corner, points
    // Whether the box text gave four numbers and a box to scale from.
    bool hasBox = false;

    // A point of the art in the page, points.
    double MapX(double x) const { return (x - llx) * sx + x0; }
    double MapY(double y) const { return (y - lly) * sy + y0; }
};

// The placement of the record's file with the bounding-box text bbox: the
// box fitted uniformly into the placement size, or the explicit scales of
// image values 1 and 2 (a 0 counts as 1); unscaled when the placement has
// no size or the file no usable box.
Placement PlaceBox(CAttriButes& reader, std::string_view bbox);
// The turn of a placed file about its point (the page's lower-left corner
// of the placement), given in degrees clockwise as the job driver writes it
// after the scales: the cosine and sine of the angle anticlockwise, exact
// at quarter turns.
struct PlacedTurn {
    double cos = 1.0, sin = 0.0;

    explicit PlacedTurn(double degreesClockwise);
    bool IsNone() const { return cos == 1.0 && sin == 0.0; }
    // The matrix "[a b c d tx ty]" that maps the art's box into the
    // placement and turns it there.
    std::string ArtMatrix(const Placement& p) const;
    // The matrix that turns the page about the placement's point.
    std::string PageMatrix(const Placement& p) const;
};

// The bounding-box text as the placed-art line writes it after the matrix:
// unchanged when it is four plain numbers, else the four numbers it gives
// (0 for each missing one), so that the line always hands the art's
// procedure four numbers.
std::string PlacedBoxText(std::string_view bbox);

// Splits an Illustrator line at delimiter into fields (the vector is reused
// from line to line). Tabs are dropped, blanks at the start of a field too,
// so that with the blank as delimiter a run of blanks separates two fields
// and a line's leading blanks are no field. An empty last field is not
// counted: "10 20 m " gives three fields. Returns the field count.
int SplitAiFields(std::string_view line, std::vector<std::string>& fields, char delimiter);
