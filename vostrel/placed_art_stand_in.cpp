// Stand-in of the placed-art writers until they come: the file is not
// placed, as a file that cannot be opened is not; the body writer's
// aftermath follows all the same.
#include "placed_art.h"

int WritePlacedEps(CAttriButes& /*reader*/, CEpsFile& /*body*/) { return 2; }

int MergePlacedArt(CAttriButes& /*reader*/, CEpsFile& /*body*/, CEpsBodyState& /*state*/) { return 2; }
