// The converter's copy of the font code stores the keys of a key:value
// font table in CP932: the converter looks fonts up with the CP932 font
// names of the page files. A character without a CP932 form becomes the
// geta mark, as in the page texts. A table written in CP932 has its keys
// in that code already.
#include "measure/font_table_load.h"
#include "platform/codepage.h"

std::string FontTableKey(const std::string& key, CharStep step) {
    if (step == CharStep::kAnsi) return key;
    std::string out;
    platform::Utf8ToAnsi(key, out, platform::AnsiReplacement{"\x81\xAC"});
    return out;
}
