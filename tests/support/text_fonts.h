// The fonts texts are drawn in, from a page file and from its EPS: a page
// file's texts each in the converter's font for its font number (the sample
// table beside libvostrel.so: 1 Mincho, 2 Gothic) and direction, and the
// fonts an EPS body sets (its Tf lines), both in drawing order with repeats
// of one font run together, so that the two can be compared whole.
#pragma once

#include <string>
#include <vector>

namespace testfonts {

inline const char kMincho[] = "_Ryumin-Light-90msp-RKSJ-";
inline const char kGothic[] = "_GothicBBB-Medium-90msp-RKSJ-";

inline void AddRun(std::vector<std::string>& runs, const std::string& font) {
    if (runs.empty() || runs.back() != font) runs.push_back(font);
}

inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The font of each text line ("T ...") of a page file's text: F=1 Mincho,
// F=2 Gothic, any other number "F=<n>"; "H" or "V" after it by the
// direction (<TA K=T> vertical).
inline std::vector<std::string> PageTextFonts(const std::string& page) {
    std::vector<std::string> runs;
    std::string number, direction = "H";
    for (const std::string& line : LinesOf(page)) {
        if (line.rfind("<TA F=", 0) == 0) number = line.substr(6, line.size() - 7);
        else if (line == "<TA K=T>") direction = "V";
        else if (line == "<TA K=Y>") direction = "H";
        else if (line.rfind("T ", 0) == 0)
            AddRun(runs, (number == "1" ? std::string(kMincho) : number == "2" ? std::string(kGothic)
                                                                                : "F=" + number + "-") +
                             direction);
    }
    return runs;
}

// The fonts of the Tf lines of an EPS file's text ("/name size ... Tf").
inline std::vector<std::string> EpsTextFonts(const std::string& eps) {
    std::vector<std::string> runs;
    for (const std::string& line : LinesOf(eps)) {
        if (line.size() < 4 || line[0] != '/' || line.compare(line.size() - 3, 3, " Tf") != 0) continue;
        AddRun(runs, line.substr(1, line.find(' ') - 1));
    }
    return runs;
}

}  // namespace testfonts
