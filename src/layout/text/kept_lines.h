// The lines of a text item as its fit composed them, kept for its output:
// for each line the state the composer's character loop began in and what
// the loop left (where the line breaks, its length and characters, the
// marks it met). The output composes a line again only where it begins in
// a state that no kept line began in; otherwise it takes the kept line,
// which the same loop from the same state would give again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "measure/pitch_char.h"

class CdbTxtStyle;

// Every field is set when a line is kept (LoopState, then Keep) and
// none is read before: a line's state is not cleared first, the loop
// starting a line many times a record.
struct KeptLine {
  // --- the state the loop began in -------------------------------------------------
  // What the characters are measured with: an index into KeptLines::setups.
  size_t setup;
  size_t start;
  double entryLen;
  int entryChars;
  double startLen;
  double pieceOfs;
  double limit;
  double tolerance;
  double charAdv;
  double charAcross;
  double entryHigh;
  double spacing;
  char dir;
  char runDir;
  bool hasSpacing;
  bool tumeLimited;
  bool keepListed;
  bool forced;
  bool inRun;
  bool giveUp;
  int chkLast;
  // --- what the loop left ----------------------------------------------------------
  size_t breakPos;
  size_t consumedLF;
  double len;
  int chars;
  double runHigh;
  int highChars;
  double crossLen;
  bool crossStarted;
  bool lfUsed;
  bool rightAlignMark;
  bool emptyPiece;
  bool inRunAfter;
  bool giveUpAfter;
  int chkLastAfter;
  std::vector<std::pair<int, int>> skips;
};

// What the characters of a line are measured with: the measuring settings
// in force (fonts, their rates, the half-width switches), the composer's
// font and the style (its line-end rules).
struct KeptSetup {
  CPitchSettings pitch;
  std::string font;
  const CdbTxtStyle* style = nullptr;
};

struct KeptLines {
  // The text and prefix the lines were composed from.
  std::string text;
  std::string prefix;
  // The first setupCount are this fit's (the others are kept for their
  // room: most fits of an item measure as the one before).
  std::vector<KeptSetup> setups;
  size_t setupCount = 0;
  std::vector<KeptLine> lines;
  // The output's place in lines: the kept line it took last, plus one.
  size_t next = 0;

  void Clear() {
    text.clear();
    prefix.clear();
    setupCount = 0;
    lines.clear();
    next = 0;
  }
};
