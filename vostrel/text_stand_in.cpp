// Stand-in of the text writer until text objects come: a text record
// writes nothing.
#include "text_writer.h"

int WriteText(CAttriButes& /*reader*/, CEpsFile& /*body*/, CEpsBodyState& /*state*/, int /*counter*/,
              int /*mode*/) {
    return 0;
}

int WriteBaseLineText(CAttriButes& /*reader*/, CEpsFile& /*body*/, CEpsBodyState& /*state*/, int /*counter*/,
                      const std::string& /*baseChars*/) {
    return 0;
}
