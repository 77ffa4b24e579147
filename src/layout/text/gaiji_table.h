// External-character figures. Record data may hold user-defined characters
// that no font draws; the figure table maps each of them to a small page
// file with a size and an offset. While a text item composes a line, each
// character found in the table is recorded with its place in the line (the
// text item puts a blank in its place); after the line is written, the
// recorded figures are copied into the page at the places of their
// characters.
//
// Table file lines: code:file,size,fx,fy and RATE=r. The code is either the
// character itself (UTF-8) or up to four hexadecimal digits that give the
// first two bytes of the characters it stands for; a character's own line
// goes before every code line, wherever the two stand.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "geometry/dbl_point.h"
#include "layout/text/cat_g_list.h"

// One figure to copy into the page: the page file at path goes to pos,
// scaled per axis from size x size to w x h times rate.
struct GaijiFigure {
  CDblPoint pos;
  double w = 0.0;
  double h = 0.0;
  double size = 1.0;
  double rate = 0.9;
  std::string path;  // ANSI code page
};
// Copies one figure into the page; 0, or non-zero when its file cannot be
// opened.
using GaijiInserter = std::function<int(const GaijiFigure&)>;
// The cell of occurrence n (1 for the first of the line): its lower-left
// corner; false when the occurrence has no cell to be placed on.
using GaijiCellOf = std::function<bool(int n, CDblPoint* cell)>;

class COutFileVusk;

class CGaijiTable {
 public:
  enum : int { kNotRead = 0, kRead = 1, kNotOpened = -1, kNoName = -2 };

  // The run's table file and figure folder (UTF-8, from the definition).
  // The table is read again at the next Record when they differ from the
  // names it was last read with, or when that read failed. Occurrences
  // left from an earlier run are released.
  void SetFile(std::string_view file, std::string_view folder);
  // Reads the table file: kRead, kNotOpened or kNoName.
  int Load();
  // For the UTF-8 character ch (len bytes) at offset along the line being
  // composed, character number index: 0 when it has no figure, else the
  // number of its occurrence in the line (1 for the first).
  int Record(const char* ch, std::size_t len, double offset, int index);
  // Places every recorded occurrence of the line: (x, y) is the line's
  // origin, base its base-point characters (vertical, then horizontal),
  // w x h the character cell, direction 'T' for vertical writing, step the
  // extra space per character. 0, or the answer of the open-error report
  // of a figure that cannot be copied; the line's occurrences are released
  // either way.
  int PlaceAll(double x, double y, const char base[2], double w, double h, char direction,
               double step, const GaijiInserter& insert);
  // The same, each figure copied into the current page file.
  int PlaceAll(double x, double y, const char base[2], double w, double h, char direction,
               double step);
  // Places every recorded occurrence on the w x h cell that cellOf gives
  // it, for lines whose characters are placed one by one (the writer
  // reports where); answers and releases as PlaceAll.
  int PlaceOnCells(const GaijiCellOf& cellOf, double w, double h, const GaijiInserter& insert);
  int PlaceOnCells(const GaijiCellOf& cellOf, double w, double h);
  // Copies a figure's page file into target with the page-file copier.
  static GaijiInserter CopyInto(COutFileVusk* target);
  // 1 and the bytes of the last occurrence in use, which is released; 0
  // when none is in use.
  int TakeLast(std::string& ch);
  // Removes occurrence n and all later ones (n = 1 releases the first and
  // removes the rest; n <= 0 or beyond the last does nothing).
  void DropFrom(int n);

  int GetLoadState() const { return m_nLoadState; }
  double GetRate() const { return m_dRate; }
  // Back to the state at load: nothing read, no names, no occurrences.
  void Reset();

 private:
  void ReleaseAll();
  // Copies the figure of each occurrence in use onto the cell cellOf gives
  // it (given the occurrence and its number), offset by its factors.
  int PlaceEach(const std::function<bool(const CatGPosList&, int, CDblPoint*)>& cellOf, double w,
                double h, const GaijiInserter& insert);
  void ClearEntries();
  void AddLine(const std::string& line, const std::string fields[5]);

  int m_nLoadState = kNotRead;
  std::string m_strFile;
  std::string m_strFolder;
  std::string m_strReadFile;    // the names of the last read
  std::string m_strReadFolder;
  CatGList m_Entries;
  CatGList* m_pLastEntry = &m_Entries;
  CatGPosList m_Occurrences;
  double m_dRate = 0.9;
};

extern CGaijiTable g_GaijiTbl;
