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

struct KeptLine {
  // --- the state the loop began in -------------------------------------------------
  // What the characters are measured with: an index into KeptLines::setups.
  size_t setup = 0;
  size_t start = 0;
  double entryLen = 0.0;
  int entryChars = 0;
  double startLen = 0.0;
  double pieceOfs = 0.0;
  double limit = 0.0;
  double tolerance = 0.0;
  double charAdv = 0.0;
  double charAcross = 0.0;
  double entryHigh = 0.0;
  double spacing = 0.0;
  char dir = 0;
  char runDir = 0;
  bool hasSpacing = false;
  bool tumeLimited = false;
  bool keepListed = false;
  bool forced = false;
  bool inRun = false;
  bool giveUp = false;
  int chkLast = 0;
  // --- what the loop left ----------------------------------------------------------
  size_t breakPos = 0;
  size_t consumedLF = 0;
  double len = 0.0;
  int chars = 0;
  double runHigh = 0.0;
  int highChars = 0;
  double crossLen = 0.0;
  bool crossStarted = false;
  bool lfUsed = false;
  bool rightAlignMark = false;
  bool emptyPiece = false;
  bool inRunAfter = false;
  bool giveUpAfter = false;
  int chkLastAfter = 0;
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
