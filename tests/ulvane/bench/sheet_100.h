// The imposition of the driver's benchmarks: a pattern file of one pattern
// of 100 pages (P100) on a BLKARY of 10 x 10 positions of 100 x 140 mm
// (S100) with crop marks, written into dir/pattern.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace benchutil {

inline void WriteSheet100(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "pattern");
  std::string order;
  for (int i = 1; i <= 100; ++i) order += (i > 1 ? "," : "") + std::to_string(i);
  std::ofstream(dir / "pattern" / "menptrn.dat", std::ios::binary | std::ios::trunc)
      << "<ARYPTRN\r\nNAME=P100\r\nDATANUM=100\r\nREPEATCNT=1\r\nDATAORDER=" + order +
             "\r\n>\r\n<BLKARY\r\nNAME=S100\r\nTMB=tombo.utf\r\nPTRN=100,10,140,10\r\nOFFSET=10,10\r\n"
             "LOFFSET=0,0\r\nPAPERSZ=1020,1420\r\n>\r\n";
  std::string marks = "<HD PSIZE=1020,1420>\r\n";
  for (int i = 0; i <= 10; ++i) {
    marks += "L " + std::to_string(10 + 100 * i) + ",0 " + std::to_string(10 + 100 * i) + ",5\r\n";
    marks += "L 0," + std::to_string(10 + 140 * i) + " 5," + std::to_string(10 + 140 * i) + "\r\n";
  }
  std::ofstream(dir / "pattern" / "tombo.utf", std::ios::binary | std::ios::trunc) << marks;
}

}  // namespace benchutil
