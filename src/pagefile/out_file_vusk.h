// Writer of the intermediate page file: attribute tags written only when a
// value changes, and drawing lines with the writer's coordinate offset.
//
// Every line of a page file ends with CR LF. Text that comes from records is
// passed through SafeLineText (below), so a value can never start a line of
// its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/cmyk_color.h"
#include "geometry/dbl_point.h"
#include "pagefile/buf_file_vusk.h"
#include "pagefile/line_attr_state.h"
#include "pagefile/page_copy_state.h"
#include "pagefile/page_file_place.h"
#include "pagefile/text_attr_state.h"

class COutFileVusk : public CBufFileVusk {
 public:
  explicit COutFileVusk(int nBufSize = 8192);
  ~COutFileVusk();

  // --- text attribute setters (write nothing; mark what changed) ---------
  void SetTaAttr(const char* font, char k, double size, const char bp[2], const CCmykColor* color);
  void SetTaFontSize(const char* font, double size, double shift);
  void SetTaScriptVal(double shift) { m_TextAttr.m_dShift = shift; }
  void SetTaBasePos(const char bp[2]);
  void SetTlMode(char on) { m_TextAttr.m_cTlMode = static_cast<uint8_t>(on); }
  void SetTaLineLen(double len) { m_TextAttr.m_dLineLen = len; }
  void SetTaChSlRa(char chKind, double chRate, char slKind, double slant, double rotate);
  void SetTaKanaYakuhSujih(char kana, char yakuh, char sujih);
  void SetTaFontEN(const char* fontE, const char* fontN, double sizeE, double sizeN);
  void SetTaCp(double cp, const char* extra);
  void SetTaTt(char kind, double len, double aux);
  // Text lines written from now on carry "TY " after "T " / "T TC ".
  void SetTaYInt(char on) { m_TextAttr.m_cYInt = static_cast<uint8_t>(on); }
  void SetAlignChar(const char* ch, int mode, double ofs, int enable);
  void MarkTaChanged();
  void RewriteTaTags();
  // A new page file: the writer forgets every attribute it has written.
  void ResetAttr();
  // The writer forgets the attributes it has written, as at a new page,
  // while the page file goes on stating them: each tag whose value in force
  // differs from a new page's is written at its next use, whatever the
  // value then. The top-left mode stays.
  void ForgetWrittenAttr();

  // --- tag writers -----------------------------------------------------
  int WriteTaTags();
  int WriteTaBp(char v, char h);
  int WriteTaNc(std::string_view nc);
  int WriteTaTtOff();
  int WriteTaBx(const CDblPoint& p1, const CDblPoint& p2, const char align[2]);
  int WriteLaTags(double width, int nDash, const double* dash, const CCmykColor* area,
                  const CCmykColor* line);
  int WriteAaCl(const CCmykColor* area);
  int WriteAaClForce(const CCmykColor* area);
  void SetDashFile(const char* name);
  int WriteLaT(const char* name);
  int RewriteLaTags();
  int RewriteAll();

  // --- drawing lines ---------------------------------------------------
  int WriteText(double x, double y, const char* text, const char* prefix, int from, int to,
                const double* tl = nullptr, int tlFlags = 0);
  int WriteNameText(double x, double y, const char* text);
  // A composed line of a personal name, written as one run or placed
  // character by character, spread or spaced to a length (mode 0x1 one by
  // one, 0x2 fit to size + along, 0x4 fit to length; the high 16 bits the
  // spacing mode). points receives (start, length) and then the centre of
  // each character; subst replaces the placeholders "￥" in order. When
  // given, charOffsets receives, for each centre in points after the
  // first, the byte offset in text of the character it is the centre of.
  int WriteTextLine(double x, double y, std::string_view text, double size, double length,
                    int count, std::vector<CDblPoint>& points, int mode,
                    const std::vector<std::string>* subst = nullptr,
                    std::vector<size_t>* charOffsets = nullptr);
  // How far in all the characters of a name line placed one by one (count
  // of them, along long each) may move closer where they pass the length
  // they are set to: half a character, as a line may pass its end, and a
  // tenth of a character between two, so that no character is drawn over
  // its neighbour.
  static double NameCloseUpRoom(double along, int count);
  int WriteL(double x1, double y1, double x2, double y2, int flags);
  int WriteA(double cx, double cy, double r, double a1, double a2, int rev);
  int WriteC(double cx, double cy, double r);
  int WritePlBegin(int flags, int closed);
  int WritePt(double x, double y);
  int WritePlEnd();
  int WritePlRect(double x1, double y1, double x2, double y2, const double* r, int flags);
  int WriteRt(double x1, double y1, double x2, double y2, const double r[4], int flags);
  int WriteTrace(const double x[4], const double y[4]);
  int WritePh(double x, double y, const char* a, const char* b, double w, double h,
              const char* name);
  int WriteI(double x, double y, const char* file, const char* type, double w, double h,
             const char* bp, int kind, double sx, double sy, const char* itemName);

  // --- offsets and opening ---------------------------------------------
  std::string FormatPoint(double x, double y) const;
  void SetOffset(double x, double y) {
    m_dOfsX = x;
    m_dOfsY = y;
  }
  void SetOfstX(double x) { m_dOfsX = x; }
  void SetOfstY(double y) { m_dOfsY = y; }
  double GetOfstX() const { return m_dOfsX; }
  double GetOfstY() const { return m_dOfsY; }
  void CopyOffset(const COutFileVusk& src) {
    m_dOfsX = src.m_dOfsX;
    m_dOfsY = src.m_dOfsY;
  }
  // The odd and even page offsets (x, y of odd pages, then of even pages);
  // null: none, so a run without PAGEOFST keeps none of an earlier run's.
  void SetPageOfst(const double v[4]);
  void ApplyPageOfst(int page);
  // The page number of the record being laid out, as record reading last
  // handed it to ApplyPageOfst (0: none); placed figures choose their odd
  // or even offsets by it.
  int GetRecPage() const { return m_nRecPage; }
  bool HasPageOfst() const { return m_bPageOfst != 0; }
  // 0 opened, 1 open failed, -1 a folder that cannot be created (path then
  // holds that folder).
  int OpenOut(std::string& path);
  // Opens the page file path (ANSI text) as OpenWrite does, but the page is
  // written into a hidden file of its own beside it and takes its name only
  // through PlacePage: a page file under its name is always complete.
  int OpenPage(const std::string& path);
  // Whether a page opened by OpenPage waits for PlacePage or DiscardPage.
  bool HasPendingPage() const { return m_Place.Pending(); }
  // Closes the page and gives it the name path (replacing an earlier file
  // of that name); the caller has flushed it. True when it was placed or
  // there was no page file (no-output or string mode); false when the
  // rename failed, and the page still waits.
  bool PlacePage(const std::string& path);
  // Closes the page and removes it: it never appears under its name.
  void DiscardPage();
  // The host's request for no page files: OrlathMain3's flag for its run,
  // SetItemMode2's until ResetSetItemMode. The page loop writes no page
  // while it stands, whatever else decides a page's switch.
  void SetHostNoOutput(bool on) { m_bHostNoOutput = on; }
  bool HostNoOutput() const { return m_bHostNoOutput; }
  // Closes the page and hands its hidden file over to the caller, who reads
  // it and removes it: its Linux name, or empty when no page is pending.
  std::string TakePendingPage();
  // Gives a page taken by TakePendingPage back as the pending page, to be
  // placed or discarded as the page loop decides; the page written since
  // (closed, its unwritten output dropped) is removed.
  void RestorePendingPage(std::string taken);
  // The Linux name a page file named path (ANSI text) takes on disk.
  std::string PagePath(const std::string& path) { return m_Place.FinalPath(path); }
  // A new run looks its output folders up again.
  void ForgetPageFolders() { m_Place.ForgetFolders(); }

  // --- this writer as a reader of another page file, copied into a target
  // (page_copy*.cpp) ------------------------------------------------------
  // Copies file into target at offset. type 0 keeps the file open for the
  // next copy, 1 closes it, 2 closes it and takes no scale from its
  // page-size tags, 3 closes it and makes target state its main text and
  // line tags again, kInsSheetHeader closes it and copies its page-size
  // tags. The page-size tags of a file copied into a page are not copied
  // otherwise: the page keeps its own size.
  // flag 0: with odd/even page offsets the reader takes target's offset.
  // 0, or -1 when the file cannot be read. A line longer than any page
  // line (16 MB) is read past, not copied.
  int InsFile(COutFileVusk* target, const CDblPoint* offset, const char* file, int type, int flag);
  // The copy type of a file that gives a sheet its size (a crop-mark file
  // under the copies of a page).
  static constexpr int kInsSheetHeader = 4;
  // The size of the first "<HD PSIZE=w,h>" tag of file (w and h untouched
  // when there is none); 0, or -1 when the file cannot be read.
  int ReadPSize(const char* file, double* w, double* h);
  void SetInsSize(double w, double h);
  void SetPSize(double w, double h);
  // The insert scale from the target size and the page size: per axis
  // (perAxis 1, which puts the scale in force) or the smaller of the two.
  void SetInsScale(int perAxis, double factor);
  void ClearReadState();
  const PageCopyState& CopyState() const { return m_Copy; }
  // A copy has stated the text tags of taBits and the line tags of laBits:
  // they are written again, with the values this writer remembers, by the
  // next writer that states text or line attributes.
  void MarkStatedByCopy(uint32_t taBits, uint32_t laBits);
  // A copy stated an NC value: the next WriteTaNc states its own again.
  void ForgetNc() { m_TextAttr.m_strNc.assign(1, '\0'); }

  // --- hold-back of output during a fit attempt ------------------------
  // Everything written between BeginHold and the matching CommitHold or
  // DropHold is held in memory. CommitHold passes it on (to the enclosing
  // hold, or to the page); DropHold forgets it and puts the text and line
  // attributes and the colour mode back as they were at BeginHold, so that
  // the next attempt states its tags again. Holds nest; the mark that
  // BeginHold returns closes its own hold and every hold opened after it.
  int BeginHold();
  void CommitHold(int mark);
  void DropHold(int mark);
  bool IsHolding() const { return m_nHolds != 0; }

  const TextAttrState& TextAttr() const { return m_TextAttr; }
  const LineAttrState& LineAttr() const { return m_LineAttr; }

  // Text of a record made safe for one page-file line: CR LF, a lone CR, a
  // lone LF and Ctrl-Z each become one blank; nothing else changes.
  static void AppendSafeText(std::string& out, std::string_view text);
  // A file name inside double quotes: line ends as above, and a double
  // quote becomes an apostrophe so the name cannot end early.
  static void AppendSafeFileName(std::string& out, std::string_view name);

 private:
  bool m_bHostNoOutput = false;
  friend class NameLineWriter;  // the placement rules of WriteTextLine
  void AppendPoint(std::string& out, double x, double y) const;
  void PutLine(const std::string& line);
  // The string a line is formed in, from start on: the held text itself
  // while text is held (formed in place, copied nowhere), else m_line,
  // emptied. FinishLine writes the line formed there, as PutLine does.
  std::string& LineOut(std::size_t& start) {
    if (std::string* held = HeldString()) {
      start = held->size();
      return *held;
    }
    m_line.clear();
    start = 0;
    return m_line;
  }
  void FinishLine(std::string& out) {
    if (&out == &m_line)
      PutLine(m_line);
    else
      EndHeldLine();
  }
  void AppendTtTag(std::string& out);
  void AppendDashTag(std::string& out, int nDash, const double* dash) const;
  bool DashDiffers(int nDash, const double* dash) const;
  void StoreDash(int nDash, const double* dash);
  void AppendTextHead(std::string& out, double x, double y, const double* tl, int tlFlags) const;
  // The pending text tags, a line each, appended to out, whose text from
  // start on is the line being formed.
  void AppendTaTags(std::string& out, std::size_t start);
  char BpVertical() const;
  char BpHorizontal() const;
  double RunLength(const char* text, const char* prefix, int from, int to) const;
  void MoveToTopLeft(double& x, double& y, const char* text, const char* prefix, int from,
                     int to) const;
  int WriteTextPerChar(double x, double y, const char* text, const char* prefix, int from, int to);
  bool TextColorIsDefault() const { return m_TextAttr.m_Color.IsDefault(); }
  int CopyLines(COutFileVusk* target, const CDblPoint& offset, int type, CopyMarks& marks);
  void EmitCopiedLine(const std::string& line, const CopiedLine& parsed, const CDblPoint& offset,
                      std::string& out) const;
  void RescaleTag(const std::string& line, std::string& out) const;

  LineAttrState m_LineAttr;
  TextAttrState m_TextAttr;
  double m_dOfsX = 0.0;
  double m_dOfsY = 0.0;
  double m_dPageOfst[4] = {};
  int16_t m_bPageOfst = 0;
  int m_nRecPage = 0;
  std::string m_line;  // scratch for composing one write
  PageCopyState m_Copy;
  CPageFilePlace m_Place;

  // What a hold restores when it is dropped.
  struct HoldState {
    std::size_t heldPos = 0;
    TextAttrState textAttr;
    int nDash = 0;
    double dash[2 * LineAttrState::kMaxDashPairs] = {};
    double width = 0.0;
    CCmykColor areaColor;
    CCmykColor lineColor;
    uint32_t lineStale = 0;
    int16_t colorMode = 0;
  };
  // The open holds are the first m_nHolds slots.
  std::vector<HoldState> m_Holds;
  std::size_t m_nHolds = 0;
};

// The page file of the current page.
extern COutFileVusk g_OutFile;
