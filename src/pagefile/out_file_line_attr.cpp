/*
 * Writes the line-width, dash and area and line colour tags of a page file. Each requested value
 * is compared with the one remembered in m_LineAttr, and a tag is written only when its value
 * changes or its stale bit is set. Writing a tag stores the value and clears that bit. The Rewrite
 * methods restate remembered values without comparing. MarkStatedByCopy sets the bits that force
 * the next write. Named dash patterns come from a table loaded on the first WriteLaT call.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "recdata/vallist.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"

using pagenum::AppendInt;
using pagenum::AppendNum2;

// Line and area tags and the dash table.

void COutFileVusk::AppendDashTag(std::string& out, int nDash, const double* dash) const {
  // A count of zero or less is written as solid, T=0. Otherwise the count is followed by 2*nDash
  // lengths as AppendNum2 formats them, e.g. two pairs {3,1,1,1} give T=2 and four lengths.
  if (nDash <= 0) {
    out += "<LA T=0>";
    return;
  }
  out += "<LA T=";
  AppendInt(out, nDash);
  for (int i = 0; i < 2 * nDash; ++i) {
    out += ',';
    AppendNum2(out, dash[i]);
  }
  out += '>';
}

bool COutFileVusk::DashDiffers(int nDash, const double* dash) const {
  if (nDash != m_LineAttr.m_nDash) return true;
  for (int i = 0; i < 2 * nDash; ++i)
    if (m_LineAttr.m_dDash[i] != dash[i]) return true;
  return false;
}

void COutFileVusk::StoreDash(int nDash, const double* dash) {
  m_LineAttr.m_nDash = nDash;
  // Entries beyond the used pairs are zeroed, so the remembered array never keeps lengths left
  // over from a longer earlier pattern.
  for (int i = 0; i < 2 * LineAttrState::kMaxDashPairs; ++i)
    m_LineAttr.m_dDash[i] = i < 2 * nDash ? dash[i] : 0.0;
}

int COutFileVusk::WriteLaTags(double width, int nDash, const double* dash,
                              const CCmykColor* area, const CCmykColor* line) {
  m_line.clear();
  auto next = [this]() {
    // Changed tags are joined by CR LF so that all of them go out in one PutLine.
    if (!m_line.empty()) m_line += "\r\n";
  };
  uint32_t& stale = m_LineAttr.m_nStale;
  if (width != m_LineAttr.m_dWidth || (stale & kLaW)) {
    m_LineAttr.m_dWidth = width;
    stale &= ~static_cast<uint32_t>(kLaW);
    next();
    m_line += "<LA W=";
    AppendNum2(m_line, width);
    m_line += '>';
  }
  // The count is clamped to 0..kMaxDashPairs before comparing, so 7 becomes 5 and at most ten
  // lengths are read.
  if (nDash < 0) nDash = 0;
  if (nDash > LineAttrState::kMaxDashPairs) nDash = LineAttrState::kMaxDashPairs;
  // A count without lengths cannot be written; the file keeps its pattern
  // and so does the record.
  if ((nDash == 0 || dash) && (DashDiffers(nDash, dash) || (stale & kLaT))) {
    StoreDash(nDash, dash);
    stale &= ~static_cast<uint32_t>(kLaT);
    next();
    AppendDashTag(m_line, nDash, dash);
  }
  if (area && (m_LineAttr.m_AreaColor.SetIfChg(area) || (stale & kAaCl))) {
    stale &= ~static_cast<uint32_t>(kAaCl);
    next();
    m_line += "<AA CL=";
    // The tag is written from the remembered colour after SetIfChg, not from area directly.
    m_line += m_LineAttr.m_AreaColor.GetStr();
    m_line += '>';
  }
  if (line && (m_LineAttr.m_LineColor.SetIfChg(line) || (stale & kLaCl))) {
    stale &= ~static_cast<uint32_t>(kLaCl);
    next();
    m_line += "<LA CL=";
    m_line += m_LineAttr.m_LineColor.GetStr();
    m_line += '>';
  }
  if (!m_line.empty()) PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteAaCl(const CCmykColor* area) {
  if (!area) return 0;
  if (!m_LineAttr.m_AreaColor.SetIfChg(area) && !(m_LineAttr.m_nStale & kAaCl)) return 0;
  m_LineAttr.m_nStale &= ~static_cast<uint32_t>(kAaCl);
  m_line.assign("<AA CL=");
  m_line += m_LineAttr.m_AreaColor.GetStr();
  m_line += '>';
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteAaClForce(const CCmykColor* area) {
  if (!area) return 0;
  // Unlike WriteAaCl, the tag is written even when the colour matches the remembered one and is
  // not stale.
  m_LineAttr.m_AreaColor.SetIfChg(area);
  m_LineAttr.m_nStale &= ~static_cast<uint32_t>(kAaCl);
  m_line.assign("<AA CL=");
  m_line += m_LineAttr.m_AreaColor.GetStr();
  m_line += '>';
  PutLine(m_line);
  return 0;
}

void COutFileVusk::SetDashFile(const char* name) { m_LineAttr.m_strDashFile = name ? name : ""; }

namespace {

// "n,d1,g1,...": the pair count and 2n lengths. False when the value does not
// hold a count of 0 to 5 followed by that many lengths.
bool ParseDashValue(const char* value, int& n, double* dash) {
  std::vector<double> nums;
  const char* p = value;
  const char* end = value + std::strlen(value);
  // Blanks and tabs around numbers and commas are skipped. Any other character, an empty value or
  // a trailing comma fails the parse, so nums always holds at least one number below.
  while (true) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    double v = 0.0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) return false;
    nums.push_back(v);
    p = r.ptr;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end) break;
    if (*p != ',') return false;
    ++p;
  }
  double count = nums[0];
  // "2,3,1,1,1" passes. "2,3,1" fails for lacking lengths, and "2.5,1,1" fails because the count
  // is not whole. Numbers beyond the 1+2n needed are ignored.
  if (count < 0 || count > LineAttrState::kMaxDashPairs || count != std::floor(count)) return false;
  n = static_cast<int>(count);
  if (static_cast<int>(nums.size()) < 1 + 2 * n) return false;
  for (int i = 0; i < 2 * n; ++i) dash[i] = nums[1 + i];
  return true;
}

}  // namespace

int COutFileVusk::WriteLaT(const char* name) {
  if (!m_LineAttr.m_pDashTbl) {
    // Loaded once for the writer's life, from the file named at this moment.
    m_LineAttr.m_pDashTbl = std::make_unique<CValList>();
    // An empty dash file name leaves the table empty, so every later name lookup fails and nothing
    // is written.
    if (!m_LineAttr.m_strDashFile.empty())
      m_LineAttr.m_pDashTbl->ReadTbl(m_LineAttr.m_strDashFile.c_str(), ':');
  }
  if (!name) return 0;
  const std::string* value = m_LineAttr.m_pDashTbl->SearchVal(name);
  if (!value) return 0;
  int n = 0;
  double dash[2 * LineAttrState::kMaxDashPairs] = {};
  // An entry that does not parse leaves the remembered pattern and its stale bit untouched.
  if (!ParseDashValue(value->c_str(), n, dash)) return 0;
  if (!DashDiffers(n, dash) && !(m_LineAttr.m_nStale & kLaT)) return 0;
  StoreDash(n, dash);
  m_LineAttr.m_nStale &= ~static_cast<uint32_t>(kLaT);
  m_line.clear();
  AppendDashTag(m_line, n, dash);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::RewriteLaTags() {
  // kLaT stays pending, because this restates the width and colours but not the dash pattern.
  m_LineAttr.m_nStale &= ~static_cast<uint32_t>(kLaW | kAaCl | kLaCl);
  m_line.assign("<LA W=");
  AppendNum2(m_line, m_LineAttr.m_dWidth);
  m_line += ">\r\n<AA CL=";
  m_line += m_LineAttr.m_AreaColor.GetStr();
  m_line += ">\r\n<LA CL=";
  m_line += m_LineAttr.m_LineColor.GetStr();
  m_line += '>';
  PutLine(m_line);
  return 0;
}

int COutFileVusk::RewriteAll() {
  // The text tags are restated first, then the width and dash. The colour tags and their stale
  // bits are left as they are.
  MarkTaChanged();
  WriteTaTags();
  m_LineAttr.m_nStale &= ~static_cast<uint32_t>(kLaW | kLaT);
  m_line.assign("<LA W=");
  AppendNum2(m_line, m_LineAttr.m_dWidth);
  m_line += ">\r\n";
  AppendDashTag(m_line, m_LineAttr.m_nDash, m_LineAttr.m_dDash);
  PutLine(m_line);
  return 0;
}


void COutFileVusk::MarkStatedByCopy(uint32_t taBits, uint32_t laBits) {
  // Pending text bits survive the setters, so the next text writer states
  // these tags with the values remembered here.
  m_TextAttr.m_nChgBits |= taBits;
  m_LineAttr.m_nStale |= laBits;
}
