// The personal-name item (NAME): prints a Japanese personal name laid out by
// the number of characters of its surname and given name (the name
// layouts), by a jidori pattern, or as it stands. The item's own record
// value is the surname; the given name comes from a second item of the
// pattern (NEXTNAME), whose value is merged into this item and then emptied.
// An optional second given name (NEXTNAME2) follows after a separator, and
// ruby may be written above or beside the characters, taken from markup in
// the values or from two ruby items (RUBINAME, RUBINAME2).
//
// Per record the pattern calls ComposeName after the record values are
// distributed; the fit measures how far the surname reaches (the name
// extent), so that the given-name item's box can be shortened by it; the
// output places the characters one by one and writes the ruby at the
// character positions the writer reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/dbl_point.h"
#include "layout/text/std_item.h"

class COutFileVusk;

class CNameItem : public CStdItem {
 public:
  // Ruby modes.
  enum : int { kRubyNone = 0, kRubyMarkup = 1, kRubyWhole = 2, kRubyParts = 3, kRubyStart = 4 };

  CNameItem();

  // --- definition-object slots ---------------------------------------------------
  int GetNameFlag() override;
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  void ResetState(int keep) override;
  int HasFixedLen() override;
  double GetFixedLen() override;
  bool GetNameLength(double* out) override;
  // The text item's fit; a name whose characters, placed one by one, would
  // pass its length further than they may close up does not fit.
  int CheckFit(double* size, int* pos) override;
  // ADDRUBI sets the ruby item names; every other change is the text
  // item's.
  void ApplyItemChg(int kind, const double* value, const char* text) override;

  // Builds the name of the current record into the item's value.
  void ComposeName() override;
  // The text item's output; the ruby follows the name's last line.
  int OutputItem() override;

  // The fixed length, the total character count, the surname count and the
  // character positions of the last written name line.
  void GetNameSpacing(double* len, int* total, int* surCount,
                      const std::vector<CDblPoint>** positions) const;
  // RUBINAME / RUBINAME2 from lines "key=value" (CR, LF or the end ends a
  // line; other keys are ignored).
  void SetRubyNames(std::string_view text);

  // --- ruby and extent ------------------------------------------------------------
  // Characters of a name part: a UTF-8 sequence counts once, a single byte
  // once.
  static int CountChars(std::string_view part);
  // Takes the ruby markup "{山!やま}{田}" out of part; the ruby texts are
  // appended (ruby mode 1) when store is set.
  void ParseRubyMarkup(std::string& part, bool store);
  // Ruby modes 2-4 from the ruby items' values.
  void ReadRubyItems();
  // The tags of the ruby style (the first ruby item's), centred along the
  // writing direction; *offset becomes 0.
  void WriteRubyStyle(COutFileVusk& writer, double* offset);
  // The ruby texts at the character positions of the name's lines.
  void WriteNameRuby(COutFileVusk& writer, double offset);
  // The extent from the start of the name to its first given-name
  // character. text is the composed value; a long form loses its trailing
  // ideographic space.
  static double CalcNameWidth(std::string& text, double charSize, double natural, double fixedLen,
                              int total, int surCount, int nameFlag);
  // Stores the extent; the given-name item's current size becomes this
  // item's less the extent along the writing direction ('T': vertical).
  void SetNameExtent(double extent, char dir);
  // The character size of the style, condensed along the writing direction.
  double GetRubyCharSize();

  int GetNameType() const { return m_nType; }
  int GetRubyMode() const { return m_nRubyMode; }
  int GetRubySize() const { return m_nRubySize; }
  const std::vector<std::string>& GetRubyTexts() const { return m_Ruby; }
  double GetNameExtent() const { return m_dExtent; }
  int GetSurCount() const { return m_nSurCount; }
  int GetGivCount() const { return m_nGivCount; }

 protected:
  void DropUnprintedName() override;
  void ApplyNameMetrics(double natural) override;
  int OutputLine(double x, double y, CLineComposer& composer, const std::string& prefix,
                 int from, int to) override;

 private:
  // The name types below 50 that the table of ComposeName lays out.
  void ComposeByType(const std::string& sur, const std::string& giv);
  // The second given name of types 3 and 5, appended to the value.
  void AppendSecondName(std::string& value, bool spaceForShort);
  void HideRubyItems();
  // Whether a line of the name, composed again into size from start, has
  // characters that pass the name's length by more than they may close up
  // (a character pulled in to keep it off the next line's start).
  bool CharactersPassTheBox(const double* size, int start);
  // The writer's mode for a line of the name (GetNameFlag's word): a line
  // that holds only part of the name is set by its own characters.
  int LineMode(int flag, bool partOfName) const;
  // Whether the writer places the characters of a line in this mode by
  // themselves, its spaces taking the room they leave (general spacing).
  static bool SetByOwnCharacters(int mode);
  // Copies the figures of the external characters of the line written at
  // origin (base its base-point letters) onto the cells of their blanks:
  // blanks holds each one's occurrence and offset in the line's text, and
  // offsets the text offset of each character the writer placed, in the
  // order of the centres it reported. 0, or the open-error report's answer.
  int PlaceGaijiOnCells(const CDblPoint& origin, const char base[2], const CLineComposer& composer,
                        const std::vector<std::pair<int, size_t>>& blanks,
                        const std::vector<size_t>& offsets);
  void EmptyGiven(bool mark);
  CStdItem* FirstRubyItem() const;
  // Keeps where the line just written put the name's characters (m_Points,
  // the byte offset of each character in offsets); cross is the line's
  // point across the writing direction.
  void NoteRubyLine(double cross, double edge, const std::vector<size_t>& offsets);
  // Where the reading of a later line stands, from the ruby item placed
  // against the name: its near side beyond its line's edge, its extent
  // across, and the point it is set at from its near side. false when no
  // ruby item is placed against the name.
  struct LaterReading {
    double beyond = 0.0;
    double across = 0.0;
    double anchor = 0.0;
  };
  bool LaterReadingPlace(LaterReading* out);
  // The room a later line's reading takes beyond its line (0: none).
  double LaterReadingRoom();
  // While alive (a fit or an output of the name), the style's lines stand
  // far enough apart for a later line's reading between them; the style's
  // own line pitch comes back after.
  class WiderLines {
   public:
    explicit WiderLines(CNameItem& name);
    ~WiderLines();
    WiderLines(const WiderLines&) = delete;
    WiderLines& operator=(const WiderLines&) = delete;

   private:
    static void SetPitch(CdbTxtStyle* style, char kind, double value);
    CdbTxtStyle* m_pStyle = nullptr;
    char m_cKind = 0;
    double m_dVal = 0.0;
  };
  // The ruby style and texts of the lines noted, once for the name.
  void WriteRuby();

  int16_t m_nType = 0;
  int m_nFlags = kNameFlagStart;
  int m_nSurCount = 0;
  int m_nGivCount = 0;
  // The current record's name has one part only, laid out alone.
  bool m_bOnePart = false;
  std::string m_strNext;
  std::string m_strNext2;
  double m_dFixedLen = 0.0;
  double m_dExtent = 0.0;
  CdbDefBase* m_pGiven = nullptr;   // not owned
  CdbDefBase* m_pGiven2 = nullptr;  // not owned
  std::string m_strSep;
  bool m_bHasSep = false;
  int m_nRubyMode = kRubyNone;
  int m_nRubySize = 100;
  CStdItem* m_pSurRuby = nullptr;  // not owned
  CStdItem* m_pGivRuby = nullptr;  // not owned
  std::string m_strRubyName;
  std::string m_strRubyName2;
  std::vector<std::string> m_Ruby;
  std::vector<CDblPoint> m_Points;
  // The base point the name's last line was set by, and the one the writer
  // left in force after it.
  bool m_bLineBase = false;
  char m_cLineBase[2] = {};
  char m_cLeftBase[2] = {};
  // The lines of the name written so far, for its ruby.
  struct RubyLine {
    double start = 0.0;   // along the writing direction
    double length = 0.0;  // as the writer placed the line
    double cross = 0.0;   // the line's point across the writing direction
    double edge = 0.0;    // its edge on the readings' side
    size_t first = 0;     // its characters in m_RubyChars
    size_t count = 0;
  };
  std::vector<RubyLine> m_RubyLines;
  std::vector<double> m_RubyChars;  // the centre of each character along its line, in order
  static constexpr int kNameFlagStart = 1;
};
