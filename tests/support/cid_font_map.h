// A cidfmap for Ghostscript that sets the Japanese CID fonts named by the
// converter's sample font table (EPSFONT.TBL) in the installed IPA faces:
// Mincho for Ryumin-Light, Gothic for GothicBBB-Medium. Written to a file
// and passed as -sCIDFMAP=FILE, it lets Ghostscript render and pdfwrite
// the converter's EPS files, and pdftotext read their text back.
#pragma once

#include <string>

namespace testprog {

inline const char kIpaMincho[] = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
inline const char kIpaGothic[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

inline std::string CidFontMap() {
    auto entry = [](const char* font, const char* file) {
        return std::string("/") + font + " << /FileType /TrueType /Path (" + file +
               ") /SubfontID 0 /CSI [(Japan1) 6] >> ;\n";
    };
    return entry("Ryumin-Light", kIpaMincho) + entry("GothicBBB-Medium", kIpaGothic);
}

}  // namespace testprog
