// The drawing page of the converter's throughput benchmarks: screens of
// rules, polylines with corner arcs, circles and ellipses under changing
// line, area and dash attributes, repeated up to a given size.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "conversion_bench_run.h"

namespace vostrelbench {

// One screen of drawing: its numbers move with i, its attributes change.
inline std::string Drawing(int i) {
    const double x = 10 + (i % 170), y = 10 + (i * 7 % 270), r = 1 + (i % 9) * 0.75;
    const std::string p = Fixed2(x), q = Fixed2(y);
    std::string s;
    s += "<LA W=" + Fixed2(0.1 + (i % 5) * 0.05) + ">\r\n";
    s += "<LA CL=0,0," + std::to_string(i % 100) + ",100>\r\n";
    s += "L " + p + "," + q + " " + Fixed2(x + 25.5) + "," + q + "\r\n";
    s += "L LC " + p + "," + Fixed2(y + 2) + " " + p + "," + Fixed2(y + 20.25) + "\r\n";
    s += "<AA CL=" + std::to_string(i % 50) + ",20,0,0>\r\n";
    s += "PL C AC LC\r\n" + Fixed2(x + r) + "," + q + "\r\n" + Fixed2(x + 30) + "," + q + "\r\n";
    s += "A " + Fixed2(x + 30) + "," + Fixed2(y + r) + " " + Fixed2(r) + " 270 360\r\n";
    s += Fixed2(x + 30 + r) + "," + Fixed2(y + r) + "\r\n" + Fixed2(x + 30 + r) + "," + Fixed2(y + 15) + "\r\n";
    s += p + "," + Fixed2(y + 15) + "\r\n" + p + "," + q + "\r\nPLEND\r\n";
    s += "C AC " + Fixed2(x + 40) + "," + Fixed2(y + 5) + " " + Fixed2(r * 2) + "\r\n";
    s += "<LA T=2," + Fixed2(1 + (i % 3) * 0.5) + ",0.5>\r\n";
    s += "C " + Fixed2(x + 60) + "," + Fixed2(y + 5) + " " + Fixed2(r) + "\r\n";
    s += "E " + Fixed2(x + 80) + "," + q + " " + Fixed2(r * 3) + " " + Fixed2(r) + " " + std::to_string(i % 90) + "\r\n";
    s += "<LA T=0>\r\n";
    s += "A R " + p + "," + q + " " + Fixed2(r * 4) + " " + std::to_string(i % 360) + " 10\r\n";
    return s;
}

// Writes a page file of at least mb megabytes, a screen at a time.
inline void WritePage(const fs::path& path, std::int64_t mb) {
    std::ofstream out(path, std::ios::binary);
    out << "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n";
    std::int64_t written = 0;
    for (int i = 0; written < (mb << 20); ++i) {
        const std::string s = Drawing(i);
        out << s;
        written += static_cast<std::int64_t>(s.size());
    }
    out << "END\r\n";
}

}  // namespace vostrelbench
