// Text records of the EPS body: each becomes an Illustrator text object.
#pragma once

#include <string>

class CAttriButes;
class CEpsFile;
struct CEpsBodyState;

// The text record as one text object. counter: text objects written since
// the start of the page file or the last placed image (the first writes
// the full default text state). mode: 0 a whole record, 1 the first and 2
// a later run of a baseline text. 0, or -1 when the font lookup failed.
int WriteText(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state, int counter, int mode);

// The text record in the baseline-table mode: runs of the baseline
// characters raised by their font's ratio, each run a text object.
int WriteBaseLineText(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state, int counter,
                      const std::string& baseChars);
