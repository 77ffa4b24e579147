// The line composer: breaks the value text of one text item into lines that
// fit the item's box, measures every character from the pitch tables, keeps
// no-break runs together, applies the style's line-end rules (kinsoku) and
// reports after each line how the composition stands. CheckFit and
// OutputItem of the text item build one on their stack per call.
//
// Results of NextLine: 0 a line was composed and text remains, 1 the
// style's line count is reached with text remaining, 2 does not fit, 3 no
// kinsoku break, 10 all composed, 12 the line goes into the next column,
// 30 the line continues with a new piece (an inline style change), negative
// an error.
//
// Lengths are millimetres; along is the writing direction (y for vertical
// writing, direction 'T'), across the other axis. Text is UTF-8 and is
// stepped by whole characters; breaks land on character boundaries.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/dbl_point.h"

class CdbBox;
class CStdItem;
class CdbTxtStyle;
class CMultiColumn;
class COutFileVusk;
struct KeptLine;
struct KeptLines;

class CLineComposer {
 public:
  enum : int {
    kLine = 0,
    kMaxLines = 1,
    kNoFit = 2,
    kNoKinsoku = 3,
    kDone = 10,
    kNextColumn = 12,
    kNothing = 20,
    kPiece = 30,
  };

  explicit CLineComposer(CStdItem* item);

  // Prepares for the item: size is the box size, mode 0 measuring, 1 output.
  void Setup(const CDblPoint& size, int mode);
  // The next area of a NEXT chain: its room, its own line count, lines
  // from its start.
  void SetArea(const CDblPoint& size);
  // The fit (mode 0) keeps the lines it composes in kept; the output
  // (mode 1) takes from kept every line that begins in the state a kept
  // line began in, instead of composing it again. Items whose lines the
  // two modes compose apart (inline styles, labels, font pieces,
  // external characters, group flows, continuations) keep none.
  void KeepLines(KeptLines* kept) {
    m_pKept = kept;
    m_bReplay = false;
  }
  void ReplayLines(KeptLines* kept) {
    m_pKept = kept;
    m_bReplay = true;
  }
  // Composes one line from byte *pos of text; see the results above.
  int NextLine(std::string_view text, const std::string& prefix, int* pos, int* end, int mode);
  // After a line: stores its length and starts the next one.
  void NextLineStep();
  // Records the text extent in the item.
  void Finish(int result);
  // The extent of the lines composed so far in the current area (page x,
  // y): the longest line along, the lines' depth across.
  CDblPoint AreaExtent() const;
  // An extent measured by the item itself (along, across) in place of the
  // composed lines' (the postal-code form); Finish records it.
  void SetTextExtent(const CDblPoint& extent) {
    m_dMaxLen = extent.x;
    m_dAcrossTotal = extent.y;
  }
  // The start point of the block of lines in area (a box) for textPos.
  void StartPos(CdbBox* area, const char textPos[2]);
  // The area StartPos set the lines in: its lower-left corner and size.
  CDblPoint AreaCorner() const { return m_ptAreaCorner; }
  CDblPoint AreaSize() const { return m_AreaSize; }
  // The current line's position (the anchor of the run composed last, as
  // the writer's base point textPos takes it).
  CDblPoint LinePos(const char textPos[2]) const;
  // The length of the whole line the run composed last belongs to (its
  // pieces together), from the line's start.
  double WholeLineLength() const;
  // Moves the line start to the next line.
  void NextLinePos();
  // Output: the line composed last is a continuation's first line, which
  // goes on after the related item's text on that item's last line.
  bool IsJoinedToRelated() const { return m_bContFirst; }
  // Output: the line composed last (or a piece of it) is the text's last
  // line, the one a continuation goes on after.
  bool EndsText() const { return m_nEndsText != 0; }
  // Output: the extent across of the line composed last, from its top
  // (vertical: its right edge) to its far edge: the tallest it holds; a
  // continuation's first line and the last line it goes on after are one
  // line, as high as the tallest of both.
  double LineBoxHigh() const;
  // How far the line composed last (the whole of it, for a piece) passes
  // its limit, which the tume squeezes it into (0 when it does not pass
  // it, or is fitted to a length of its own).
  double SqueezedPast() const;
  // The length of the line composed last as it is drawn, from the line's
  // start: squeezed into its limit where it passes it. The text's extent
  // along is made of these.
  double DrawnLineLength() const;
  // Output: the page point where the run just written at at (the base
  // point of the line or piece) ends along, at the line's far edge across
  // (its bottom; vertical: its left edge).
  CDblPoint RunEnd(const COutFileVusk& writer, const CDblPoint& at) const;
  // Output: the box of the run just written at at, as drawn: its
  // lower-left corner, its length along (fitted or composed) and its
  // extent across (the line's height).
  void RunBox(const COutFileVusk& writer, const CDblPoint& at, CDblPoint* corner, double* along,
              double* across) const;
  // Output mode: writes the pending inline-style tags.
  int WritePendingTags(COutFileVusk& writer);
  // Output mode, after the item's last line: an inline style still open
  // (the value ended inside it) states the style's values again, as the
  // writer knows them.
  int CloseInlineStyle(COutFileVusk& writer);
  // Decides the tume attribute of the line on the writer: 1 when one of
  // the rules applied (the attribute may still be cleared), else 0. The
  // squeezed lines of the last three rules are appended to "tumeinfo.log".
  int SetTume(COutFileVusk& writer);
  // How far a line of a fixed-length style (TTYPE) moves in from its
  // start: a short first line of TTYPE T is centred in the length (half
  // the room left); TTYPE K spreads a line with as much room before its
  // first and after its last character as between two of them (the room
  // left over the characters plus one). 0 for other lines.
  double TtypeOffset() const;
  // Once per item: the font-metric corrections of the style's sizes.
  void ApplyFontMetrics();
  // The fit of a later area of a NEXT chain, whose text begins at byte pos:
  // the inline styles (and style labels) of the text before pos are taken
  // up, and a no-break run open there, so that the area is composed in the
  // style in force there, as the output, which composes the whole chain in
  // one go, composes it.
  void ResumeInline(std::string_view text, size_t pos);
  // Font class of the character of clen bytes at i: 1 Japanese (multi-byte
  // and half-width katakana), 2 European (other single bytes), 3 numeral
  // (digits, "." and ",").
  static int CharClass(std::string_view text, size_t i, size_t clen);
  // Whether a change from class a to class b starts a new piece (the
  // style's fonts, sizes or baselines of the two differ).
  bool FontSwitch(int a, int b) const;
  // The start of the next piece along the line, for a piece ending at pos.
  double NextTip(std::string_view text, int pos) const;
  // The font class of the piece composed last (0 before any).
  int GetPieceClass() const { return m_nCharClass; }
  int GetDiffFonts() const { return m_flgDiffFont; }
  double GetTipLen() const { return m_dTiplen; }
  double GetTipLenTotal() const { return m_dTiplenTotal; }
  int GetTipCount() const { return m_nTipCnt; }
  void SetTumeGap(double gap) { m_dTumeGap = gap; }

  // --- external characters and even spreading (line_composer_gaiji.cpp) ---
  // Before the lines of an area: no spreading is carried over.
  void PrepareSpread();
  // After the line (or piece) was written at at: the figures of the
  // external characters recorded on it are copied over their cells, where
  // the writer's base point and spreading attribute (TT) put them. 0, or
  // the answer of the report of a figure that cannot be copied.
  int PlaceGaiji(COutFileVusk& writer, const CDblPoint& at);
  // Forgets the external characters recorded on a line that is not written.
  void DropGaiji();
  // The spreading of the last line placed: the rate of its drawn to its
  // composed length and the gap added between two characters.
  double GetSpreadRate() const { return m_dSpreadRate; }
  double GetTumeGap() const { return m_dTumeGap; }
  // How far SetTume moved the current piece of a cut line along, for the
  // spreading (squeezing) of the line's pieces (0 for a whole line): the
  // output adds it to the line position, which LinePos gave for the
  // composed lengths. Set from the start, the piece moves by the spreading
  // of the pieces before it; centred (end-aligned), also by half (all) of
  // what the piece grows, and back by half (all) of what the line grows.
  double GetPieceShift(char alongAlign) const;
  bool IsSpread() const { return m_bSpread; }
  // The last call ended the line at the start of a later piece, whose
  // first character had no room: nothing of it is written, the line is
  // complete and the next one starts there.
  bool IsEmptyPiece() const { return m_bEmptyPiece; }

  // --- what the item and the tests read ------------------------------------------
  double GetCurLen() const { return m_CurLlen; }
  double GetLimit() const { return m_Llimit; }
  double GetLinePitchUsed() const { return m_dLastPitch; }
  double GetCharAdv() const { return m_dCharAdv; }
  double GetCharAcross() const { return m_dCharAcross; }
  double GetSize() const { return m_dSize; }
  int GetLineNo() const { return m_CurLno; }
  int GetCharCount() const { return m_nCharCnt; }
  bool GetRightAlignMark() const { return m_bRightAlignMark; }

  // --- the right-align mark of a line of pieces (line_composer_align.cpp) -----
  // The run composed last is a piece of a line written in several runs
  // (cut at inline style changes or, in the Dqv mode, font changes).
  bool IsPieceOfLine() const;
  // The whole line the run composed last belongs to holds the item's
  // right-align mark (in whichever piece).
  bool LineHoldsAlignMark() const;
  // How far the mark moves every piece of its line along the line: the
  // whole line aligned in the room of the line by mode (RIGHTALIGNMODE: 0
  // its end, 1 its start, 2 its middle) from where textPos set it. A line
  // the writer fits to its room (TT) stays.
  double AlignMarkShift(const COutFileVusk& writer, const char textPos[2], int mode) const;
  bool GetLFUsed() const { return m_nLFUsed != 0; }
  char GetDir() const { return m_cDir; }
  const std::vector<double>& GetLineLengths() const { return m_LineLens; }
  double GetAcrossTotal() const { return m_dAcrossTotal; }
  double GetAcrossUsed() const { return m_dAcrossUsed; }
  double GetTolerance() const { return m_dTolerance; }
  double GetStartLen() const { return m_dStartLen; }
  // Byte ranges [from, to) of the value removed from output (no-break marks,
  // inline-style delimiters) on the current line. A right-align mark stays:
  // the writer drops it as it aligns the line.
  const std::vector<std::pair<int, int>>& GetSkips() const { return m_Skips; }
  // Output mode: the value with the escapes removed between from and to.
  std::string OutputText(std::string_view text, int from, int to) const;
  const std::string& GetFont() const { return m_strFont; }

 private:
  // The pitch from a line to the next, for a line whose tallest extent
  // across is high: the style's line pitch for the extent across in force
  // at the line's end, and at least its pitch for high and the pitch of
  // the style's own size grown by what the line holds beyond that size.
  double LinePitchFor(double high) const;
  // The same from the style's line pitch for the size at the line's end.
  double GrowPitch(double pitch, double high) const;
  // The markup and character widths of a line being broken, for the
  // line-end rules (line_composer_step.cpp).
  class LineMarkup;
  // Kept lines (line_composer_replay.cpp): whether the line about to be
  // composed can be kept or taken, the state its character loop begins in,
  // taking a kept line (its break and consumed line feed), keeping one.
  bool MayKeep(bool extras, bool joined) const;
  void LoopState(KeptLine* line, size_t start, double spacing, bool hasSpacing, bool keepListed,
                 bool forced) const;
  bool TakeKept(const KeptLine& state, size_t* breakPos, size_t* consumedLF);
  void Keep(KeptLine& line, size_t breakPos, size_t consumedLF);
  size_t KeptSetupIndex();
  KeptLines* m_pKept = nullptr;
  bool m_bReplay = false;
  // Classification of the text at i (escapes).
  enum Esc : int {
    kEscNone = 0,
    kEscLF = 1,
    kEscNoBreak = 2,
    kEscNoBreak2 = 3,
    kEscRightAlign = 4,
    kEscLabel = 100,  // + the label's index
    kEscStyle = 200,
    kEscStyleEnd = 201,
  };
  int Escape(std::string_view text, size_t i, size_t* len, bool inStyle) const;
  // Whether the text from i on holds nothing but marks (an inline style
  // closed, or opened and closed, after the last character; a no-break
  // run's closing mark), read from the style state given: nothing of it
  // is set.
  bool OnlyMarksFrom(std::string_view text, size_t i, bool inStyle) const;
  // A line of a fixed length with a limit of the squeeze per gap, past its
  // length: whether squeezing it to that length takes no more than the
  // limit allows (a line of one character: whether it is within the
  // tolerance).
  bool SqueezeAllowed() const;
  // Applies the inline-style commands between i and j.
  void ApplyStyleCommands(std::string_view cmds);
  void RestoreStyle();
  void AdjustCondense();
  // The font-difference bits of the style, whose J, E and N sizes are
  // given.
  int DiffFonts(double sizeJ, double sizeE, double sizeN) const;
  // Whole-text mode (the operating system's metrics in the Dqv mode): the
  // rest of the text measured in one go.
  int WholeText(std::string_view text, int* pos, int* end, bool pieceMode);
  // The host's query of the item's room: a result, or -1 when composing
  // goes on.
  int HostQuery(std::string_view text, int* pos, int* end);
  // A user item of type 1: the split of its value into two parts that
  // share one size. 0, or -1 when the style cannot reduce far enough.
  int UserSplit(std::string_view text);
  // Bytes left of a value-dependent style run at i (0 outside one).
  size_t SpecStyleRun(std::string_view text, size_t i);
  // Font pieces (output in the Dqv mode): the break of the line that
  // begins at start, as the fit breaks it, composed whole on a copy
  // (m_nPieceBreak; kNoBreak when the copy finds none).
  // fontRuns: the pieces are cut where the font class changes too.
  void FindPieceBreak(std::string_view text, const std::string& prefix, size_t start,
                      bool fontRuns);
  static constexpr size_t kNoBreak = std::string_view::npos;
  // Output: the line cut at the inline-style change at byte at, measured
  // whole (m_dSplitLen, m_nSplitChars).
  // False when the line so composed needs more room across than is left.
  bool MeasureSplitLine(std::string_view text, size_t at, bool fontRuns);
  // --- the line step (NextLine) in its parts ---
  // Each step is read and changed alone, and compiled into NextLine (the
  // character loop is the hot path of every text item: out of line, the
  // steps cost a fifth more).
  // The state of the line being composed, which the steps share.
  struct LineState;
  // What a step of the character loop leaves the loop to do: go on with
  // the character set (kChar), read the next (kNext), end the line
  // (kBreak) or end the call with a result (kReturn).
  enum class LoopStep { kChar, kNext, kBreak, kReturn };
  // StartLine's answer when the line is to be composed.
  static constexpr int kLineGoesOn = std::numeric_limits<int>::min();
  // The line's start: the state of the call cleared, the whole-text mode,
  // the host's query, the end of the text, a user item's split, the break
  // of a line cut into pieces (known at its first piece) and its move
  // below another text's line. A result, or kLineGoesOn.
  [[gnu::always_inline]] inline int StartLine(LineState& ln);
  // The room of the line: the character spacing, the prefix measured, the
  // tolerances by which the line and a no-break run may pass the limit,
  // and the character loop's state at the line's start.
  [[gnu::always_inline]] inline void SetLineRoom(LineState& ln);
  // A line that is not kept starts again in the state of its start.
  [[gnu::always_inline]] inline void RestartLine(const LineState& ln);
  // The text at the loop's position: the end of the text or of a known
  // break, a user item's split, and the escapes (line feed, no-break and
  // right-align marks, inline styles and labels), taken; kChar for a
  // character.
  [[gnu::always_inline]] inline LoopStep ReadEscape(LineState& ln, int* result);
  // Measures and sets the character at the loop's position (a font piece
  // in the Dqv mode ends before it; a run set across the line counts as
  // one character along it).
  [[gnu::always_inline]] inline LoopStep SetChar(LineState& ln, int* result);
  // An open no-break run that passes the line's end: moved to the line
  // below, does not fit, given up, or moved to the next line whole.
  [[gnu::always_inline]] inline LoopStep CheckNoBreakRun(LineState& ln, int* result);
  // The break test: the character just set passes the line's end.
  [[gnu::always_inline]] inline bool PassesLineEnd(const LineState& ln) const;
  // The line passes its end by more than the gaps between its characters
  // can take where the converter squeezes it (a line of one character, or
  // of pieces of one character, by anything); a text going on after
  // another text's line (joined) by more than half of what it sets there
  // that can be squeezed: runs set across the line are drawn whole.
  [[gnu::always_inline]] inline bool PastSqueezeRoom(bool joined) const;
  // The inline style marks in [from, to), read from the state given.
  int StyleMarksIn(std::string_view text, size_t from, size_t to, bool inStyle) const;
  // The line breaks before the character just set: characters that may
  // not begin a line kept after another text, the line start below, an
  // empty piece or line; else the kinsoku step.
  [[gnu::always_inline]] inline LoopStep BreakLine(LineState& ln, int* result);
  // The style's kinsoku step moves the break; a line feed at the break is
  // consumed with the line.
  [[gnu::always_inline]] inline LoopStep KinsokuBreak(LineState& ln, int* result);
  // After the kinsoku step pulled characters in (endPos past the
  // character set last; width the line's length with them): a text going
  // on after another text's line that they take past half of its own
  // breaks before the character before them instead. True when the whole
  // line moved to the line start below and is composed again.
  [[gnu::always_inline]] inline bool PullInPastHalf(LineState& ln, size_t endPos, double width);
  // A no-break run goes to the next line whole: the line breaks before
  // it, and before the characters in front of it that may not end a line.
  [[gnu::always_inline]] inline void BreakBeforeRun(LineState& ln);
  // The break before a no-break run at runStart after the line-end rules
  // (the line's length and characters taken back with what they move).
  size_t KinsokuBeforeRun(std::string_view text, size_t start, size_t runStart, size_t floor,
                          bool inStyle, double spacing);
  // The line composed again from its start at the line start below.
  [[gnu::always_inline]] inline void RestartBelow(LineState& ln);
  // The character set stays on the line: where it (or the run set across
  // the line it begins) stands, for a break before it, and the spacing
  // after it.
  [[gnu::always_inline]] inline void CharStays(LineState& ln);
  // The line's end: the line ending at closing marks, its
  // height and line pitch, the limits it must keep (continuation limit,
  // room across), the counts and the result.
  [[gnu::always_inline]] inline int EndLine(LineState& ln);
  // The line from start has no room across where it stands (usedBefore
  // the room used before it): kNextColumn with the composer moved to the
  // next column of a multi-column setting, else kNoFit with the length
  // back at entryLen; pos and end at start.
  int NoRoomAcross(size_t start, double usedBefore, double entryLen, int* pos, int* end);
  // The tume of a piece of a cut line: the line's spreading from its
  // length to lineTarget (from the start length) shared out over its
  // characters. The whole line: its length (from the line start), its
  // characters and the pieces that hold any.
  struct LineFigures {
    double len;
    int chars;
    int runs;
    double cross = 0.0;  // the length along of its runs set across it
  };
  void SetPieceTume(COutFileVusk& writer, char kind, double lineTarget, const LineFigures& line);
  // Inside a group block (line_composer_group.cpp): the block's limits
  // and the item's start in the flow; the line's place in output; a first
  // line without room moved to the block's next line (true when moved);
  // the end of the text reported to the block.
  void GroupSetup();
  void GroupLineStart();
  void GroupPlaceLine();
  bool GroupWrap();
  void GroupTextEnd(double lineTop, double pitch, bool endedAtLF);
  // A continuation's first line that has no room left after the related
  // text for a single character begins at the line start below (true when
  // moved; once).
  bool ContWrap();
  // How far such a line moves below.
  double PitchBelowFlowLine() const;
  // The line is the first of a text that starts after another text on
  // the same line (the flow of a group block, a continuation after its
  // related text) and has not yet moved to the line below.
  bool StartsAfterOtherText() const;
  // Another text stands on the line beside the text: a prefix drawn in a
  // style of its own on the first line, a continuation set to the end or
  // the middle after its related text on that text's line, and on the
  // item's last line (lastLine) a suffix of its own style, the next text
  // of a group block's flow or a continuation that joined it.
  bool SharesItsLine(bool lastLine) const;
  // The end of the characters at at that may not begin a line (the
  // style's line-head rule), at itself when there are none: such a text
  // whose first character would begin the next line keeps them on the
  // line before, after the other text.
  size_t KeepLineHead(std::string_view text, size_t at) const;
  // The start of the run written last at at, along the line (tate:
  // downward) whose composed length is given, and its drawn length (the
  // writer's spreading attribute applied), where the writer set it.
  CDblPoint RunStart(const COutFileVusk& writer, const CDblPoint& at, bool tate, double composed,
                     double* drawn) const;
  // The tume dump of one squeezed line.
  void DumpTume(char ttype) const;
  void AppendTag(char letter, bool after);
  // The tag of the state of letter (the letters of the inline commands,
  // and E for the European font) appended to out.
  void AppendTagTo(std::string& out, char letter) const;
  struct TagState {
    const std::string& font;
    const std::string& fontE;
    double size;
    char condense;
    double rate;
    char dir;
    // The Latin letters' and digits' sizes to state with a size (0: the
    // style sets them at the size).
    double sizeE = 0.0;
    double sizeN = 0.0;
  };
  // The state's Latin and numeral sizes for a size: the style's, scaled as
  // the size is (the composer measures them relative to it).
  void ScriptSizesFor(TagState& state) const;
  static void AppendStateTag(std::string& out, char letter, const TagState& state);
  // Inline labels of the Dqv main mode (line_composer_labels.cpp): whether
  // label n changes the style (size, fonts, condensing); applying label n
  // to its argument at text (right after the label's "￥"), which in output
  // also makes its tag pending; the tags that give the style's own values
  // back for what labels changed.
  static bool IsStyleLabel(int n) { return n >= 2 && n <= 6; }
  // Whether label n stands for one character (外字, 連文字), and whether
  // one stands at text[i] (its "￥").
  static bool IsCharLabel(int n) { return n == 1 || n == 9; }
  bool CharLabelAt(std::string_view text, size_t i) const;
  void ApplyLabel(int n, std::string_view text);
  std::string LabelRestoreTags() const;
  bool MatchAt(std::string_view text, size_t i, std::string_view what) const {
    return !what.empty() && text.compare(i, what.size(), what) == 0;
  }

  CStdItem* m_pItem;
  CdbTxtStyle* m_pStyle = nullptr;
  CMultiColumn* m_pMcol = nullptr;
  int m_nMode = 0;

  std::string m_strFont;
  std::string m_strFontE;
  double m_dSize = 0.0;
  double m_dCharAdv = 0.0;
  double m_dCharAcross = 0.0;
  char m_cCondense = 0;
  double m_dCondRate = 1.0;
  // The direction of the lines (the style's), and of the characters being
  // composed, which an inline T or Y changes.
  char m_cDir = 'Y';
  char m_cRunDir = 'Y';
  // A run set across the line: whether its first character was measured
  // (the run's extent along the line), and the run's own length, of the
  // piece composed last.
  bool m_bCrossStarted = false;
  // The run across the line composed last stands in a line that a tume
  // rule fits to a length (SetTume): the line is as long as that.
  bool m_bCrossFitted = false;
  double m_dCrossLen = 0.0;

  double m_Llimit = 0.0;
  double m_dAcrossLimit = 0.0;
  double m_dColOfs = 0.0;
  double m_dTolerance = 0.0;
  // The lines have the style's fixed length (TTYPE) and a limit of the
  // squeeze per gap, which decides where a line ends instead of the
  // tolerance.
  bool m_bTumeLimited = false;
  double m_CurLlen = 0.0;
  double m_dAcrossUsed = 0.0;
  double m_dAcrossTotal = 0.0;
  double m_dLenTotal = 0.0;
  double m_dStartLen = 0.0;
  // Where the current piece of a line begins, from the line start (0 for
  // a line's first piece).
  double m_dPieceOfs = 0.0;
  // The character spacing after the last character of a piece that ends at
  // a cut: it counts where the next piece begins, but the converter draws
  // no spacing after a text's last character.
  double m_dPieceTrail = 0.0;
  double m_dStartOfs = 0.0;
  double m_dContLimit = 0.0;
  double m_dLastPitch = 0.0;
  double m_dMaxLen = 0.0;
  int m_nStartLines = 0;
  int m_CurLno = 1;
  // The number of the line (or piece of a line) composed last, 1 for the
  // first: m_CurLno has gone on to the next line when a line ends.
  int m_nLineNo = 1;
  int m_nCharCnt = 0;
  int m_nColSteps = 0;
  bool m_bColumnPending = false;

  CDblPoint m_ptLine;
  CDblPoint m_ptStart;
  CDblPoint m_ptAreaCorner;
  CDblPoint m_AreaSize;
  // Columns: how much smaller the first column's room is (its offset,
  // page x and y), the room across of the other columns, and where their
  // first lines start.
  CDblPoint m_ColReduce;
  double m_dColAcross = 0.0;
  CDblPoint m_ptColStart;
  // The extent across that the start point gave the lines: LinePos aligns
  // a line's top or middle (its right edge or middle when vertical) there.
  double m_dLineAcross = 0.0;
  // The style's extent across (Setup). A line holds its characters'
  // extents across (a run set across the line: its length): the tallest
  // of the current line so far, over its pieces; the height the line is
  // set with, known for the whole line at its first piece (0: not known,
  // one of the style's); in a group block, the height of the flow's line
  // that the item's first line goes on (what the items before it set
  // there), while that line is composed.
  double m_dStyleAcross = 0.0;
  double m_dRunHigh = 0.0;
  // The extent across in force is taken into m_dRunHigh where it changes
  // and where the line's loop ends, when characters were set in it since
  // it was taken last (m_nHighChars characters of the call then).
  int m_nHighChars = 0;
  // (In a run set across the line the size across is the run's
  // characters' along the line; the run's length, already taken, is its
  // extent across.)
  void TakeHigh() {
    if (m_nCharCnt > m_nHighChars && m_cRunDir == m_cDir && m_dCharAcross > m_dRunHigh)
      m_dRunHigh = m_dCharAcross;
    m_nHighChars = m_nCharCnt;
  }
  double m_dLineHigh = 0.0;
  double m_dFlowHigh = 0.0;

  // The item's marks (its own strings: the item outlives the composer and
  // keeps them while it is composed).
  std::string_view m_strLF;
  std::string_view m_strNotBreak;
  bool m_bNotBreak2 = false;
  std::string_view m_strRightAlign;
  std::string_view m_strCtrl1;
  std::string_view m_strCtrl2;
  // First bytes of the marks and escapes of the item (Setup).
  // (A bit per byte value: cleared and set for every item.)
  std::array<std::uint64_t, 4> m_EscLead{};
  void SetEscLead(char c) {
    const auto b = static_cast<unsigned char>(c);
    m_EscLead[b >> 6] |= std::uint64_t{1} << (b & 63);
  }
  bool IsEscLead(char c) const {
    const auto b = static_cast<unsigned char>(c);
    return (m_EscLead[b >> 6] >> (b & 63)) & 1;
  }

  int m_nRubyState = 0;
  bool m_bNoBreakGiveUp = false;
  // A no-break run is open at the current position (a given-up run goes on
  // over the line end).
  bool m_bInRun = false;
  int m_nLFUsed = 0;
  int m_nLastLine = 0;
  bool m_bRightAlignMark = false;
  bool m_bLineCounted = false;

  // Inline style state.
  int m_nStyleState = 0;  // bits: 1 font, 2 size, 4 condense, 8 direction; 0x2000 closing
  std::string m_strTagOn;
  std::string m_strTagOff;
  int m_nPendingTags = 0;  // 1 on, 2 off
  // What labels of the Dqv main mode changed (bits as m_nStyleState; 0x10
  // the European font).
  int m_nLabelState = 0;
  // The inline style as it stood before each change the current call
  // made, by the change's byte: a line composed again from its start (in
  // the next column or area), or broken before a change, goes on in the
  // style it had there, and the change is made again where it stands.
  struct InlineMark {
    size_t at = 0;
    std::string font;
    double size = 0.0;
    double charAdv = 0.0;
    double charAcross = 0.0;
    char condense = 0;
    double condRate = 1.0;
    char runDir = 'Y';
    int styleState = 0;
    int pendingTags = 0;
    std::string tagOn;
    std::string tagOff;
  };
  std::vector<InlineMark> m_InlineMarks;
  void MarkInline(size_t at);
  // Back to the style before the first change at or after from.
  void RewindInline(size_t from);

  std::vector<double> m_LineLens;
  std::vector<std::pair<int, int>> m_Skips;

  // Font pieces (a line cut where the font class changes, output in the
  // Dqv mode): the style's difference bits, the class of the piece and of
  // the character before, the last piece's length, the line length before
  // it and its character count.
  int m_flgDiffFont = 0;
  // The line composed last was cut where the font class changes.
  bool m_bFontPieces = false;
  // The line the pieces belong to: where it begins and ends, the line feed
  // consumed at its end and whether it ended at one.
  size_t m_nPieceLineStart = 0;
  size_t m_nPieceBreak = kNoBreak;
  size_t m_nPieceBreakLF = 0;
  bool m_bPieceEndsAtMarks = false;  // that line ends the text before style marks
  double m_dPieceLineLen = 0.0;
  // The line holds the right-align mark, as the whole line was composed:
  // for the font pieces, and for a line cut at inline style changes.
  bool m_bPieceLineMark = false;
  bool m_bSplitMark = false;
  // The line's characters, the pieces holding any, its height, and
  // whether it has room across where it stands.
  int m_nPieceLineChars = 0;
  int m_nPieceLineRuns = 0;
  double m_dPieceLineHigh = 0.0;
  bool m_bPieceLineRoom = true;
  // The line (a continuation's first) moved to the line start below the
  // related text, having no room after it.
  bool m_bPieceLineWraps = false;
  int m_nPieceLFUsed = 0;
  int m_nCharClass = 0;
  int m_nPrevClass = 0;
  int m_bTip = 0;
  double m_dTiplen = 0.0;
  double m_dTiplenTotal = 0.0;
  int m_nTipCnt = 0;
  // Even spreading of the line's characters (line_composer_gaiji.cpp): the
  // rate of the drawn to the composed length and the gap added between two
  // characters, taken from the writer's spreading attribute of the line.
  void TakeLineSpread(const COutFileVusk& writer, double composed);
  double m_dSpreadRate = 1.0;
  double m_dTumeGap = 0.0;
  bool m_bSpread = false;
  // Value-dependent style runs: the run's bytes and the part passed.
  bool m_bSpecStyle = false;
  size_t m_nSpecRun = 0;
  size_t m_nSpecDone = 0;
  // The two-part split of a user item of type 1: the byte where part 1
  // ends and where part 2 begins (-1: none).
  int m_nUserSplit = -1;
  int m_nUserResume = -1;
  // A line cut into pieces at inline-style changes (output): whether the
  // current line is one, whether the last call ended with a cut, the
  // line's whole length and characters (from its first cut), the
  // characters of the pieces before the current one, and how far the
  // current piece moves along for the spreading of the pieces before it.
  bool m_bSplitLine = false;
  bool m_bPieceNext = false;
  bool m_bEmptyPiece = false;
  double m_dSplitLen = 0.0;
  int m_nSplitChars = 0;
  double m_dSplitHigh = 0.0;
  int m_nSplitRuns = 0;
  // The line cut into pieces is the text's last line; it ends at a line
  // feed (as the line's measure found them, for its first pieces).
  bool m_bSplitLast = false;
  bool m_bSplitLF = false;
  int m_nCharsBefore = 0;
  int m_nRunsBefore = 0;
  // Runs set across the line take no share of its squeeze: their length
  // along, composed by the call (m_dCallCross), on the whole line (as the
  // fit composed it) and in the pieces before the current one.
  double m_dCallCross = 0.0;
  // The pieces of the line so far (a piece begins at an inline style
  // change): those ended, the characters before the current one, and the
  // changes among characters kinsoku pulls in; the squeeze a line may
  // take rests on them (PastSqueezeRoom).
  int m_nJoinPiecesClosed = 0;
  int m_nJoinPieceStart = 0;
  int m_nJoinPulledCuts = 0;
  double m_dSplitCross = 0.0;
  double m_dPieceLineCross = 0.0;
  double m_dCrossBefore = 0.0;
  // How far the current piece moves along for the spreading (squeezing) of
  // the pieces before it, how much longer it is drawn, and how much longer
  // the whole line is drawn.
  double m_dPieceShift = 0.0;
  double m_dPieceGrow = 0.0;
  double m_dLineGrow = 0.0;
  // A copy measuring a line for its pieces (FindPieceBreak,
  // MeasureSplitLine) counts those that hold characters, font pieces too
  // when m_bCountFontRuns; the count of the last line.
  bool m_bCountRuns = false;
  bool m_bCountFontRuns = false;
  int m_nLineRuns = 0;
  // A piece ends: it counts when it holds characters (m_nRunChars
  // characters of the call when the piece before ended).
  int m_nRunChars = 0;
  void CutRun() {
    if (m_nCharCnt > m_nRunChars) ++m_nLineRuns;
    m_nRunChars = m_nCharCnt;
  }
  // What the character loop of the last call reached, before the limits
  // of the line end.
  double m_dLoopLen = 0.0;
  int m_nLoopChars = 0;
  // A continuation (a last item): its lines start m_dAcrossStart below
  // the top of the related item's lines, the first after the related
  // text; whether that line moved to the line start below; in output the
  // page point where the first line starts (m_bContFirst while it is
  // composed).
  bool m_bContStart = false;
  bool m_bContWrapped = false;
  // A continuation: the extent across of the related item's last line, as
  // the fit found it and (output) as its output set it. An item whose
  // last line a continuation's first line joins: that line's extent
  // (output; 0 when none joins). The line composed last ends the text:
  // 0 no, 1 at a closing line feed, 2 at the text's end.
  double m_dContRelHigh = 0.0;
  double m_dContOutHigh = 0.0;
  double m_dOwnJoinHigh = 0.0;
  int m_nEndsText = 0;
  // The line composed last ended the text before inline style marks that
  // were all that was left (its end is the text's end).
  bool m_bEndsAtMarks = false;
  // The extent across of the first line (with what it goes on), and of
  // the line where the text ended (from its top to its far edge).
  double m_dFirstLineHigh = 0.0;
  double m_dEndHigh = 0.0;
  double m_dAcrossStart = 0.0;
  bool m_bContFirst = false;
  CDblPoint m_ptContFirst;
  // Where the text ended: along the last line, the depth of that line's
  // far edge, the line's number counted with the lines before the item's
  // start; and where the first line ended along.
  bool m_bTextEnd = false;
  double m_dEndAlong = 0.0;
  double m_dEndAcross = 0.0;
  int m_nEndLine = 0;
  double m_dFirstLineEnd = -1.0;
  // The item flows in a group block; its first line moved to the next.
  bool m_bGroup = false;
  // The column of the block where the item's flow begins.
  int m_nFlowColumn = 0;
  bool m_bGroupWrapped = false;
  // A copy measuring a line of a group block's flow for its pieces: the
  // flow is not its own (nothing reported to the block), but its first
  // line moves to the flow's next line as the composer's would.
  bool m_bGroupProbe = false;
  // The item's value in the ANSI code page, made by the first tume dump.
  mutable std::string m_strDumpValue;
  mutable bool m_bDumpValueKnown = false;
};
