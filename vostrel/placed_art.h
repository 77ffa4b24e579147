// Placed EPS and Illustrator files of the EPS body (image records).
#pragma once

class CAttriButes;
class CEpsFile;
struct CEpsBodyState;

// Image kinds 0 and 1: the file as placed art, its PostScript copied in
// (kind 0) or referred to (kind 1). 0 written, 1 not an EPS or Illustrator
// file, 2 the file cannot be opened (nothing written in either case).
int WritePlacedEps(CAttriButes& reader, CEpsFile& body);

// Image kind 2: the art of an Illustrator file merged into the page; sets
// the forced text state. Results as WritePlacedEps.
int MergePlacedArt(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state);
