#include "layout/items/yubin_code.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "measure/pitch_char.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"
#include "util/char_util.h"
#include "util/codepage_util.h"

namespace {

// "<TA CH=C,R=r>", or "<TA CH=0>" when no rate was given: a rate of 0
// would make the code vanish. The rate as "%.2f" writes it.
void AppendCondenseTag(std::string& out, double rate) {
  if (rate == 0.0) {
    out += "<TA CH=0>";
    return;
  }
  out += "<TA CH=C,R=";
  pagenum::AppendFixed2(out, rate);
  out += '>';
}

std::string BaseTag(char v, char h) {
  std::string tag = "<TA BP=";
  tag += v ? v : 'B';
  tag += h ? h : 'L';
  tag += '>';
  return tag;
}

int WriteRun(COutFileVusk& out, double x, double y, const std::string& text) {
  return out.WriteText(x, y, text.c_str(), nullptr, 0, static_cast<int>(text.size()));
}

// The width of text in ems of the character size, set horizontally.
double CodeEm(const std::string& text, const CYubinColumn& col) {
  return GetStrPitch(text, 0, text.size(), col.font.c_str(), 'Y');
}

// Where a code centred on the cell's centre cx stands inside the column.
double CodeCentre(double cx, double width, const CYubinColumn& col) {
  if (width >= col.right - col.left) return (col.left + col.right) / 2;
  return std::clamp(cx, col.left + width / 2, col.right - width / 2);
}

}  // namespace

int YubinExtent(const CYubinSetup& s, double w, double h, bool blank, bool nextBlank,
                CDblPoint* extent) {
  if (blank) return 20;
  const double adj = h * s.adj;
  if (!s.prefix.empty()) extent->x += w - adj;
  extent->x += w - adj;
  if (!nextBlank) {
    extent->x += w - adj;
    if (!s.sep.empty()) extent->x += w;
  }
  extent->y = h;
  return 10;
}

double YubinFitRate(double rate, double em, double gaps, const CYubinColumn& col) {
  const double room = col.right - col.left - gaps;
  const double full = em * col.size;
  const double given = rate != 0.0 ? rate : 1.0;
  if (full <= 0.0 || full * given <= room + 1e-9) return rate;
  // Written with two decimals: the largest of them that fits.
  return std::max(0.01, std::floor(room / full * 100.0 + 1e-9) / 100.0);
}

int WriteYubinCode(COutFileVusk& out, const CYubinSetup& s, double x, double y, double w, double h,
                   const char base[2], const std::string& code, const std::string& next,
                   const CYubinColumn& col) {
  const double step = h - h * s.adj;
  const char v = base[0];
  const char hz = base[1];
  int r = 0;
  auto line = [&](std::string_view text) {
    if (r == 0) r = out.WriteLine(text);
  };
  if (!s.prefix.empty()) {
    if (int e = WriteRun(out, x, y, s.prefix)) r = e;
    y -= step;
  }
  line("<TA K=Y>");
  const double cx = hz == 'L' ? x + w / 2 : hz == 'R' ? x - w / 2 : x;
  const std::string centred = BaseTag(v, 'C');
  if (hz != 'C') line(centred);
  // A code that fits its cell stands centred on it, as set; a wider one
  // inside the column, condensed as far as it must.
  std::string tag;
  auto put = [&](double rate, const std::string& text) {
    const double em = CodeEm(text, col);
    // The converter sets the style's spacing between the characters at
    // its full length whatever the condensing.
    const int chars = CountMbChars(text);
    const double gaps = chars > 1 ? col.spacing * (chars - 1) : 0.0;
    const double fit = YubinFitRate(rate, em, gaps, col);
    tag.clear();
    AppendCondenseTag(tag, fit);
    line(tag);
    const double width = em * col.size * (fit != 0.0 ? fit : 1.0) + gaps;
    const double at = width > w + 1e-9 ? CodeCentre(cx, width, col) : cx;
    if (r == 0) r = WriteRun(out, at, y, text);
  };
  put(s.rate1, code);
  if (!next.empty()) {
    y -= step;
    if (!s.sep.empty()) {
      line("<TA K=T>");
      line("<TA CH=0>");
      if (hz != 'C') line(BaseTag(v, hz));
      if (r == 0) r = WriteRun(out, x, y, s.sep);
      y -= step;
    }
    line("<TA K=Y>");
    if (hz != 'C') line(centred);
    // An old five-digit code: two bytes in the ANSI code page.
    std::string ansi;
    Utf8ToAnsi(next, ansi);
    put(ansi.size() == 2 ? s.rate3 : s.rate2, next);
  }
  line("<TA K=T>");
  line("<TA CH=0>");
  line(BaseTag(v, hz));
  // The raw tags went past the writer's memory of the text attributes.
  out.MarkTaChanged();
  return r;
}
