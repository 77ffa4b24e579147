// The converter's copy of the font functions keeps no pitch log
// ("pitch_u.log"): its log writes, the failed-lookup line of NewSearchFnt
// among them, go nowhere.
#include "measure/pitch_log.h"

void WritePitchLog(std::string_view /*text*/, int /*stamped*/) {}

void WritePitch(unsigned char /*code*/, const char* /*fontNo*/, double /*pitch*/, const char* /*fontName*/) {}

void WritePitchLogF(int /*stamped*/, const char* /*format*/, ...) {}
