// Reader of placed EPS art in the Illustrator style of PostScript (DSC
// comments, a prolog closed by %%EndSetup, then one operator per line). It
// turns the art's text and paths into page-file lines: the lower-left
// corner of the bounding box lands on the origin, and in fit mode the art is
// scaled into the box. EPS numbers are points; everything that reaches the
// page file is in millimetres.
//
// One reader reads one file. Strings and font names of the file are in the
// ANSI code page; they reach the page file as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/cmyk_color.h"
#include "geometry/dbl_point.h"
#include "pagefile/buf_file_vusk.h"
#include "pagefile/eps_art_style.h"

class COutFileVusk;

class CEpsFileVusk : public CBufFileVusk {
 public:
  // Answers of ConvLine.
  enum : int {
    kEpsLine = 0,          // an operator line, or a line that is ignored
    kEpsEof = 2,           // %%EOF
    kEpsComment = 3,       // any other comment, %%EndSetup, %%PageTrailer
    kEpsBoxDone = 4,       // %%HiResBoundingBox, or %%EndComments after %%BoundingBox
    kEpsBinary = 5,        // %%BeginBinary: the data has been skipped
    kEpsEndBinary = 6,     // %%EndBinary
    kEpsDocFiles = 7,      // %%DocumentFiles
    kEpsEndComments = 10,  // %%EndComments without a %%BoundingBox before it
    kEpsBoundingBox = 14,  // %%BoundingBox
  };
  // Bits of the place mode.
  enum : int {
    kClipBase = 1,  // a clipping path gives the lower-left corner
    kUniform = 2,   // one scale for both axes
    kFitBox = 4,    // scale the bounding box into the box size
    kScaling = 8,   // scaling in force (set by the reader)
  };
  // Answers of OpenEps.
  enum : int { kOpened = 0, kNotOpened = -1, kTiffFile = 1 };

  CEpsFileVusk();
  ~CEpsFileVusk() override;

  void SetOrigin(const CDblPoint* origin);
  void SetBoxSize(const CDblPoint* size);
  // Sets the place mode and clears the compound mode.
  void SetPlaceMode(int mode);
  int GetPlaceMode() const { return m_nPlaceMode; }
  // The largest scale that fit mode gives (0: no limit): 1 shrinks art into
  // its box but never enlarges it.
  void SetMaxScale(double max) { m_dMaxScale = max; }
  // Check mode: comments are answered as usual, but no line of art is
  // converted and nothing is written.
  void SetCheckOnly(bool on) { m_bCheckOnly = on; }

  // Opens path and puts the reading at the start of its PostScript: a DOS
  // EPS file is read within its PostScript section only. kTiffFile for a
  // TIFF file (read from its start), kNotOpened when it cannot be opened.
  // Starts the per-file state afresh.
  int OpenEps(const char* path);
  // The next line of the PostScript (without its line end): 0, or 2 at the
  // end of the PostScript. A line longer than any line of art (1 MB, as
  // a file without line ends has) is read past and given as empty.
  int ReadEpsLine(std::string& line);

  // Handles one line; answers one of the kEps codes. out may be null only
  // in check mode.
  int ConvLine(std::string_view line, COutFileVusk* out);
  // Writes text that waits for the line after it (the last Tx of a file).
  void FlushText(COutFileVusk* out);

  // Whether the header read so far has ended and says the file is not
  // Illustrator art (CEpsArtStyle): such a file draws with procedures and
  // matrices of its own, which its lines do not show, and can only be
  // placed whole. Known, when the file has a header, before the first line
  // of art is converted: the setup ends the header at the latest.
  bool IsForeignArt() const { return m_Style.HeadEnded() && !m_Style.IsIllustratorArt(); }

  // Upper-right minus lower-left corner of the bounding box.
  void GetBBoxSize(CDblPoint* size) const;
  const CDblPoint& GetScale() const { return m_Scale; }
  // Notes once per file, at level 99 with the file name, that the art has
  // no bounding box to scale from and is placed unscaled.
  void NoteEmptyBox();

  // Reads a whole file. With refMode 0 the art is converted into out and
  // the last ConvLine answer is returned. Otherwise, and for a file that is
  // not Illustrator art (IsForeignArt) as with refMode 1, only the bounding
  // box is read and one placed-figure line names the file ("IN " for
  // refMode 1, "IF " for others); the writer's answer is returned. A file
  // that cannot be opened goes to the not-found report, whose answer is
  // returned.
  int PlaceEps(COutFileVusk* out, const char* path, const CDblPoint* boxSize,
               const CDblPoint* origin, int refMode);

 private:
  // One element of the current path: its kind (the operator letter, 'l'
  // for a line, 'c' for a curve) and up to three points, in millimetres
  // as read (untransformed).
  struct PathElem {
    char kind = 0;
    CDblPoint pt[3];
  };

  void StartFile();
  void Tokenize(std::string_view line);
  double Num(size_t i) const;
  double Length(std::string_view tok) const;
  CDblPoint Transform(const CDblPoint& p) const;

  // Comments.
  // A line of the file while its header has not ended.
  void TakeHeadLine(std::string_view line);
  int ConvComment(std::string_view line, COutFileVusk* out);
  int ReadBoundingBox(std::string_view rest);
  // The box text (after the colon) of the file's trailer, for a header
  // that gives its box "(atend)"; empty when the trailer gives none. The
  // reading goes on where it was.
  std::string ReadTrailerBox();
  void SkipBinary(std::string_view rest);

  // Operators.
  int ConvOperatorLine(std::string_view line, COutFileVusk* out);
  void TextOperator(std::string_view op);
  void SetFont();
  void PathOperator(char op);
  void PairedOperators();
  size_t ReadDash(size_t from);
  void SetCompound(int n);
  void SetGray(double g);

  // Text.
  bool DecodeString(std::string_view token, std::string& out) const;
  void NextTextLine();

  // Paths.
  PathElem* AddElem(char kind, int nPts);
  void WriteLineAttr(char op, COutFileVusk* out);
  void Paint(char op, COutFileVusk* out);
  void WriteCurve(const CDblPoint& p0, const PathElem& e, COutFileVusk* out);

  // Placement.
  CDblPoint m_LL;
  CDblPoint m_UR;
  CDblPoint m_Origin;
  CDblPoint m_BoxSize;
  CDblPoint m_Scale{1.0, 1.0};
  int m_nPlaceMode = 0;
  double m_dMaxScale = 0.0;
  bool m_bCheckOnly = false;
  // Which bounding-box comment was read last in this file: 1 %%BoundingBox,
  // 2 %%HiResBoundingBox.
  int m_nBBoxKind = 0;
  // A box of four numbers has been read; it came from the trailer, for a
  // header that gives it "(atend)"; the trailer is being read.
  bool m_bBoxNumbers = false;
  bool m_bTrailerBox = false;
  bool m_bInTrailer = false;
  bool m_bEmptyBoxNoted = false;
  std::string m_strPath;
  // Start and end of the PostScript section of a DOS EPS file; 0 and -1
  // for other files.
  int64_t m_nSectionStart = 0;
  int64_t m_nSectionEnd = -1;

  // Reading state: 1 in the body, 2 inside binary data, 4 inside image data.
  enum : uint8_t { kBody = 1, kInBinary = 2, kInImage = 4 };
  uint8_t m_cState = 0;
  // Documents embedded in the file (%%BeginDocument) open around the line.
  int m_nDocDepth = 0;
  // The header from the "%!PS-Adobe" line on; whether that line was met.
  CEpsArtStyle m_Style;
  bool m_bInPostScript = false;

  // Text.
  std::string m_strFont;  // UTF-8
  double m_dSize = 0.0;
  char m_cDir = 0;        // 0, 'T' vertical or 'Y' horizontal
  char m_cChKind = 0;
  double m_dChRatio = 1.0;
  double m_dRotate = 0.0;
  double m_dLeading = 0.0;
  double m_dTracking = 0.0;
  double m_dTmScale = 1.0;
  std::string m_strPending;  // ANSI code page, decoded
  CDblPoint m_TextPos;       // untransformed
  CDblPoint m_RunEnd;        // transformed end of the last run
  char m_cTextKind = 0;      // 'T' position set, 't' continue at the run end

  // Graphics.
  double m_dLineWidth = 0.1;
  int m_nDash = 0;
  double m_dDash[10] = {};
  double m_dDashPhase = 0.0;
  CCmykColor m_Fill;
  CCmykColor m_Stroke;
  CCmykColor m_Hole;
  CCmykColor m_Outer;
  int m_nCompound = 0;
  bool m_bCompound = false;
  bool m_bNewColor = false;

  std::vector<PathElem> m_Path;
  size_t m_nPath = 0;

  // Scratch of the line being handled.
  std::vector<std::string_view> m_Tok;
  std::string m_strText;
  std::string m_strUtf8;
};
