// The texts of a page as drawn: the page's texts converted by the converter
// (with the tags they are set in, without the other drawing lines), a page
// break after each text object, and the ink of each page bounded by
// Ghostscript's bbox device, in one Ghostscript run for all pages.
#include <charconv>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/cid_font_map.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "support/run_program.h"
#include "vostrel/vostrel_test_env.h"

namespace pageink {

namespace {

namespace fs = std::filesystem;

constexpr double kMmPerPt = 25.4 / 72;
// The drawing is moved by this much (mm) up and to the right, so that ink
// left of or below the page is bounded too (the device keeps no ink at
// negative coordinates).
constexpr double kShift = 100.0;
constexpr const char* kShiftOp = "283.46457 283.46457 translate\r\n";

// The tag lines of a page file and the lines of the texts drawn, in order;
// every other drawing line left out.
std::string TagsAndTexts(std::string_view page, const InkPage& ink) {
  std::string out;
  size_t next = 0;  // the next text to keep
  for (size_t start = 0; start < page.size();) {
    size_t end = page.find('\n', start);
    end = end == std::string_view::npos ? page.size() : end + 1;
    const bool text = next < ink.texts.size() && static_cast<size_t>(ink.texts[next].first) == start;
    if (text) ++next;
    if (text || page[start] == '<') out.append(page.substr(start, end - start));
    start = end;
  }
  return out;
}

// The EPS with its drawing moved by kShift and a page break after each
// text object; the number of text objects.
int PageAfterEachText(const std::string& eps) {
  std::string text = vostreltest::ReadFile(eps);
  const std::string setup = "%%EndSetup\r\n";
  size_t at = text.find(setup);
  if (at == std::string::npos) return -1;
  text.insert(at + setup.size(), kShiftOp);
  const std::string close = "\r\nTO\r\n";
  const std::string page = std::string("showpage\r\n") + kShiftOp;
  int objects = 0;
  for (at = text.find(close); at != std::string::npos; at = text.find(close, at)) {
    at += close.size();
    text.insert(at, page);
    at += page.size();
    ++objects;
  }
  vostreltest::WriteFile(eps, text);
  return objects;
}

std::vector<Rect> Bounds(const std::string& output) {
  std::vector<Rect> out;
  std::istringstream in(output);
  std::string line;
  const std::string key = "%%HiResBoundingBox:";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    double v[4] = {0, 0, 0, 0};
    std::istringstream nums(line.substr(key.size()));
    for (double& x : v) nums >> x;
    Rect r{v[0] * kMmPerPt - kShift, v[1] * kMmPerPt - kShift, v[2] * kMmPerPt - kShift,
           v[3] * kMmPerPt - kShift};
    // An empty page is bounded at the origin.
    if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) r = Rect{1.0, 1.0, 0.0, 0.0};
    out.push_back(r);
  }
  return out;
}

bool Empty(const Rect& r) { return r.x1 > r.x2; }

double Shared(double a1, double a2, double b1, double b2) {
  return std::min(a2, b2) - std::max(a1, b1);
}

// Whether the ink of t passes r by more than tol (below a horizontal
// text's bottom, by more than its glyphs reach below the baseline).
bool Past(const Text& t, const Rect& r, double tol) {
  const double below = t.vertical ? 0.0 : kBelowBaseline * t.across;
  const Rect& in = t.drawn;
  return in.x1 < r.x1 - tol || in.x2 > r.x2 + tol || in.y1 < r.y1 - below - tol ||
         in.y2 > r.y2 + tol;
}

std::string DrawnOf(const Text& t) {
  return "line " + std::to_string(t.line) + " [" + t.text + "] drawn " + Describe(t.drawn);
}

}  // namespace

std::string DrawInk(const std::vector<PageToDraw>& pages) {
  std::vector<std::string> args = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox",
                                   "-dDEVICEWIDTHPOINTS=1500", "-dDEVICEHEIGHTPOINTS=1500",
                                   "-dFIXEDMEDIA"};
  vostreltest::WriteFile("cidfmap", testprog::CidFontMap());
  args.push_back("-sCIDFMAP=" + (fs::current_path() / "cidfmap").string());
  // Each page's texts, then the page the trailer shows.
  std::vector<std::vector<Text*>> drawn;
  for (size_t n = 0; n < pages.size(); ++n) {
    const PageToDraw& p = pages[n];
    const std::string name = "ink_" + std::to_string(n + 1);
    vostreltest::WriteFile(name + ".utf", TagsAndTexts(p.text, *p.page));
    if (pagerun::Convert(name + ".utf", name + ".eps") != 0) return "the converter failed on " + name;
    const int objects = PageAfterEachText(name + ".eps");
    if (objects != static_cast<int>(p.page->texts.size()))
      return name + ".eps holds " + std::to_string(objects) + " text objects for " +
             std::to_string(p.page->texts.size()) + " texts";
    args.push_back(name + ".eps");
    drawn.emplace_back();
    for (Text& t : p.page->texts) drawn.back().push_back(&t);
  }
  if (drawn.empty()) return "";
  const testprog::ProgramRun gs = testprog::RunProgram(args);
  if (gs.exitCode != 0 || gs.output.find("Error") != std::string::npos)
    return "Ghostscript: " + gs.output;
  const std::vector<Rect> bounds = Bounds(gs.output);
  size_t at = 0;
  for (const std::vector<Text*>& texts : drawn) {
    if (at + texts.size() + 1 > bounds.size()) return "Ghostscript bounded too few pages";
    for (Text* t : texts) {
      t->drawn = bounds[at++];
      t->drawnKnown = true;
    }
    ++at;  // the trailer's page
  }
  if (at != bounds.size()) return "Ghostscript bounded too many pages";
  return "";
}

std::vector<std::string> DrawnOutsideItsBox(const InkPage& page, double tol) {
  std::vector<std::string> found;
  for (const Text& t : page.texts) {
    if (t.box < 0 || !t.drawnKnown || Empty(t.drawn)) continue;
    const Rect& b = page.boxes[static_cast<size_t>(t.box)];
    if (Past(t, b, tol)) found.push_back(DrawnOf(t) + " outside its box " + Describe(b));
  }
  return found;
}

std::vector<std::string> DrawnOverDrawn(const InkPage& page, double tol) {
  std::vector<std::string> found;
  for (size_t i = 0; i < page.texts.size(); ++i) {
    const Text& a = page.texts[i];
    if (!a.drawnKnown || Empty(a.drawn)) continue;
    for (size_t j = i + 1; j < page.texts.size(); ++j) {
      const Text& b = page.texts[j];
      if (!b.drawnKnown || Empty(b.drawn)) continue;
      if (Shared(a.drawn.x1, a.drawn.x2, b.drawn.x1, b.drawn.x2) > tol &&
          Shared(a.drawn.y1, a.drawn.y2, b.drawn.y1, b.drawn.y2) > tol)
        found.push_back(DrawnOf(a) + " over " + DrawnOf(b));
    }
  }
  return found;
}

std::vector<std::string> DrawnPastWritten(const InkPage& page, double tol) {
  std::vector<std::string> found;
  for (const Text& t : page.texts) {
    if (!t.drawnKnown || Empty(t.drawn)) continue;
    // A text squeezed by more than half a character (kinsoku pulled
    // characters into it) has its glyphs drawn over each other: where it is
    // set says little of its ink (TextSqueezedPastHalfACharacter tells it).
    if (t.measured - t.length > t.size / 2 + tol) continue;
    if (Past(t, t.ink, tol))
      found.push_back(DrawnOf(t) + " outside where it is set, " + Describe(t.ink));
  }
  return found;
}

std::vector<std::string> DrawnFaults(std::string_view page, const EmWidth& em) {
  InkPage ink = ReadInk(page, em);
  if (const std::string failed = DrawInk(ink, page); !failed.empty()) return {failed};
  std::vector<std::string> faults = DrawnOutsideItsBox(ink);
  for (std::string& f : DrawnOverDrawn(ink)) faults.push_back(std::move(f));
  for (std::string& f : DrawnPastWritten(ink)) faults.push_back(std::move(f));
  return faults;
}

}  // namespace pageink
