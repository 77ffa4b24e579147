/*
 * Builds the page-file fixture set by driving the engine's writer through one function per concern
 * and collecting the writer's output as a string. Each row of kFixtures pairs a file name and its
 * INDEX.txt line with one of those functions. Written opens a writer in string mode, writes the
 * common page header, runs the chosen rows in table order, then writes END. Make runs one row and
 * MakeAll runs every row on a single writer, so a concern that changes the writer's state sets it
 * back before it ends. DefaultSettings holds five program-mode globals at zero for the length of
 * each write.
 */
#include "support/page_fixtures.h"

#include "control/prg_mode.h"
#include "geometry/cmyk_color.h"
#include "pagefile/out_file_vusk.h"

namespace pagefixtures {

namespace {

// Every call in this file passes components from 0 to 100, as 0,100,100,0 for the red of TextTags.
CCmykColor Cmyk(int c, int m, int y, int k) {
  CCmykColor col;
  col.SetCmyk(c, m, y, k);
  return col;
}

// The header tags a page, a block and an imposed sheet write.
void HeaderTags(COutFileVusk& w) {
  // These header tags have no setter call here and go out as literal lines, so their bytes are
  // exactly the strings below.
  w.WriteLine("<HD TPOS=0>");
  w.WriteLine("<HD ROTATE=2>");
  w.WriteLine("<HD BLKINFO=10.00,20.50,90.00,30.00,2>");
  w.WriteLine("<HD BLKKEY=K1,K2>");
  w.WriteLine("<HD PGCHG>");
}

// Every text tag through the writer's setters, in the writer's order.
void TextTags(COutFileVusk& w) {
  // The base point is passed as two characters without a terminator, so the array is exactly two
  // bytes long.
  const char bl[2] = {'B', 'L'};
  const CCmykColor red = Cmyk(0, 100, 100, 0);
  w.SetTaAttr("Mincho", 'Y', 3.5, bl, &red);
  w.SetTaChSlRa('C', 0.8, 'R', -0.25, 90);
  w.SetTaKanaYakuhSujih(1, 2, 3);
  w.SetTaFontEN("Times", "Helvetica", 3.0, 2.5);
  w.SetTaCp(0.125, nullptr);
  w.WriteTaTags();
  w.WriteText(10, 20, "plain text", "", 0, 10);
  const char mc[2] = {'M', 'C'};
  // This second attribute set passes nullptr for the colour, so the no-colour case of SetTaAttr is
  // written too.
  w.SetTaAttr("Gothic", 'T', 4, mc, nullptr);
  w.SetTaChSlRa('H', 0.5, 0, 0, 0);
  w.SetTaFontEN("Gothic", "Gothic", 4, 4);
  w.WriteTaTags();
  w.WriteText(30, 40, "vertical", "", 0, 8);
  w.WriteTaBp('T', 0);
  w.WriteTaNc("note");
  // WriteTaNc is also called with an empty string, so the file records what the writer makes of an
  // empty note.
  w.WriteTaNc("");
  w.WriteTaBx(CDblPoint(1, 2), CDblPoint(3.5, 4.25), "TL");
  w.SetTaTt('T', 25.5, 20);
  w.WriteText(5, 6, "fitted", "", 0, 6);
  // Fitting is turned off here so that the length set by SetTaTt does not carry into the concerns
  // that follow in all.utf.
  w.WriteTaTtOff();
}

// Text lines: coloured, with blanks, prefixed, with the TL groups of a
// decorated line, a name line.
void TextLines(COutFileVusk& w) {
  const char bl[2] = {'B', 'L'};
  const CCmykColor blue = Cmyk(100, 0, 0, 0);
  w.SetTaAttr("Mincho", 'Y', 3, bl, nullptr);
  w.WriteTaTags();
  // In every WriteText call of this file, the sixth argument equals the text's byte count: 23 for
  // this line with its double blank and trailing blank, and 6 for "number".
  w.WriteText(10, 20.125, "two  blanks and a tail ", "", 0, 23);
  w.WriteText(10, 15, "number", "No.", 0, 6);
  // The three arrays share their first two values and differ in the rest; the table row names them
  // TL groups of 2, 3 and 5 values.
  const double tl2[5] = {0.5, 1.25, -9.0, 0, 0};
  const double tl3[5] = {0.5, 1.25, 2, 0, 0};
  const double tl5[5] = {0.5, 1.25, 2, 3, 4};
  w.WriteText(10, 10, "underlined", "", 0, 10, tl2, 0);
  w.WriteText(10, 5, "framed", "", 0, 6, tl3, 0);
  w.WriteText(10, 0, "boxed", "", 0, 5, tl5, 4);
  // These are the same attributes as above except for the colour, so only the colour changes when
  // WriteTaTags runs again.
  w.SetTaAttr("Mincho", 'Y', 3, bl, &blue);
  w.WriteTaTags();
  w.WriteText(-10.5, -0.25, "coloured text", "", 0, 13);
  w.WriteNameText(20, 30, "姓＾名");
}

// Top-left mode: the base point is stated once as TL.
void TopLeft(COutFileVusk& w) {
  const char bl[2] = {'B', 'L'};
  w.SetTlMode(1);
  w.SetTaAttr("Mincho", 'Y', 4, bl, nullptr);
  w.WriteTaTags();
  w.WriteText(10, 20, "anchored", "", 0, 8);
  // Set back to 0 so that the concerns after this one in all.utf are written in the same mode as
  // in their own files.
  w.SetTlMode(0);
}

// Line and area tags.
void LineTags(COutFileVusk& w) {
  const double dash[4] = {1.5, 0.5, 1, 0.25};
  const CCmykColor area = Cmyk(0, 0, 20, 0);
  const CCmykColor line = Cmyk(0, 0, 0, 50);
  // The first call passes a width, a dash pattern and both colours; the second passes none of them
  // (a zero count and nullptrs). This puts both forms of the tags in the file.
  w.WriteLaTags(0.25, 2, dash, &area, &line);
  w.WriteL(0, 0, 10, 0, 2);
  w.WriteLaTags(0.1, 0, nullptr, nullptr, nullptr);
  w.WriteL(0, 1, 10, 1, 0);
  w.WriteAaClForce(&area);
  w.RewriteLaTags();
}

// Every figure line the writer makes.
void Figures(COutFileVusk& w) {
  const double radii[4] = {1, 2, 3, 0.5};
  w.WriteL(1, 2, 3.25, 4, 0);
  w.WriteL(1, 2, 3, 4, 2);
  w.WriteA(10, 10, 5, 0, 90, 0);
  w.WriteA(10, 10, 5, 90, 0, 1);
  // 10.0 / 3 has no short decimal form, so the file records how the writer rounds a repeating
  // decimal.
  w.WriteC(1.25, -2.5, 10.0 / 3);
  w.WritePlBegin(3, 0);
  w.WritePt(0, 0);
  w.WritePt(5, 0.5);
  w.WritePlEnd();
  w.WritePlBegin(0, 1);
  w.WritePt(0, 0);
  w.WritePt(5, 0);
  w.WritePt(5, 5);
  w.WritePlEnd();
  // The rounded rectangles get four corner radii, while the second call passes nullptr in their
  // place.
  w.WritePlRect(0, 0, 20, 10, radii, 1);
  w.WritePlRect(30, 0, 40, 10, nullptr, 2);
  w.WriteRt(50, 0, 70, 10, radii, 3);
  const double tx[4] = {0, 10, 0, 10};
  const double ty[4] = {0, 0, 5, 5};
  w.WriteTrace(tx, ty);
}

// Placed figures and photo frames.
void Placed(COutFileVusk& w) {
  w.WriteI(10, 20, "logo.eps", "EPS", 30, 15, "BL", 2, 1, 1, "");
  w.WriteI(10, 40, "map.dxf", "DXF", 30, 15, "TC", 0, 0.5, 0.5, "");
  // Only this placement passes a non-empty last argument; the table row lists it as IN with KOYU.
  w.WriteI(10, 60, "own.eps", "EPS", 20, 10, "ML", 1, 1, 2, "d_filekoyu");
  w.WritePh(5, 80, "P1", "0", 25, 30, "photo.jpg");
}

// A masked figure and a clip group, as the mask and the placed-figure
// item write them.
void Groups(COutFileVusk& w) {
  // The mask and clip markers are literal lines placed around the writer's output. This makes the
  // clip polygon, the placed figure and the outline sit between them as nested groups.
  w.WriteLine("MS");
  w.WriteLine("CS");
  w.WritePlBegin(0, 1);
  w.WritePt(0, 0);
  w.WritePt(20, 0);
  w.WritePt(20, 20);
  // The last point repeats the first, so the clip outline ends where it starts.
  w.WritePt(0, 0);
  w.WritePlEnd();
  w.WriteLine("CEND");
  w.WriteI(0, 0, "masked.eps", "EPS", 20, 20, "BL", 2, 1, 1, "");
  w.WritePlRect(0, 0, 20, 20, nullptr, 2);
  w.WriteLine("MEND");
}

// Text lines of a line record: "TY" before the TL group.
void TypedText(COutFileVusk& w) {
  const char bl[2] = {'B', 'L'};
  const CCmykColor blue = Cmyk(100, 0, 0, 0);
  const double tl2[5] = {0.5, 1.25, -9.0, 0, 0};
  const double tl3[5] = {0.5, 1.25, 2, 0, 0};
  w.SetTaYInt(1);
  w.SetTaAttr("Mincho", 'Y', 3, bl, nullptr);
  w.WriteTaTags();
  w.WriteText(10, 10, "typed", "", 0, 5, tl2, 0);
  w.SetTaAttr("Mincho", 'Y', 3, bl, &blue);
  w.WriteTaTags();
  w.WriteText(10, 5, "typed in colour", "", 0, 15, tl3, 0);
  // Reset so that the text lines of later concerns in all.utf are written without TY.
  w.SetTaYInt(0);
}

// Figures of the format that the engine reads but does not write.
void ReaderFigures(COutFileVusk& w) {
  // Each form is a literal WriteLine string, so a change to the reader's grammar has to be
  // mirrored here by hand.
  w.WriteLine("AR 10,10 5 0 90");
  w.WriteLine("E 50,50 10 5 30");
  w.WriteLine("EA 50,50 10 5 30 120 15");
  w.WriteLine("P 1,2");
}

// Blocks of the format that the engine reads but does not write.
void ReaderBlocks(COutFileVusk& w) {
  w.WriteLine("AT AC 0,0 50,20 BL");
  w.WriteLine("T 1,1 in an area");
  w.WriteLine("ATEND");
  w.WriteLine("BZ LC");
  w.WriteLine("0,0 10,10 20,10 30,0");
  w.WriteLine("BZEND");
  w.WriteLine("MT 5,5");
  w.WriteLine("first line");
  w.WriteLine("second line");
  w.WriteLine("MTEND");
  w.WriteLine("SP");
  w.WriteLine("0,0 5,5 10,5 15,0");
  w.WriteLine("SPEND");
}

// One row per file. The fourth field is true only for placed.utf and groups.utf, and it stays
// false where a row omits it.
constexpr Fixture kFixtures[] = {
    {"header.utf", "header tags: TPOS, ROTATE, BLKINFO, BLKKEY, PGCHG", HeaderTags},
    {"text_tags.utf",
     "every text tag (F K CH SL BP SZ RA CL KANA YAKUH SUJIH F_E F_N SZ_E SZ_N CP NC BX TT)",
     TextTags},
    {"text_lines.utf", "text lines: blanks, prefix, TL groups of 2, 3 and 5 values, TC, a name",
     TextLines},
    {"top_left.utf", "top-left mode: BP=TL stated once", TopLeft},
    {"line_tags.utf", "line and area tags: W, dash T, AA CL, LA CL, their rewrite", LineTags},
    {"figures.utf", "L, L LC, A, A R, C, PL O/C with AC LC, rounded PL, RT, trace", Figures},
    {"placed.utf", "placed figures IP, IF, IN with KOYU, photo frame PH", Placed, true},
    {"groups.utf", "mask group MS..MEND holding a clip group CS..CEND", Groups, true},
    {"typed_text.utf", "text lines of a line record: TY before the TL group", TypedText},
    {"reader_figures.utf", "figures read but not written by the engine: AR, E, EA, P", ReaderFigures},
    {"reader_blocks.utf", "blocks read but not written by the engine: AT, BZ, MT, SP", ReaderBlocks},
};

// The writer's view of the settings, as at load.
class DefaultSettings {
 public:
  // Saves five program-mode globals and sets each one to zero. The destructor puts the saved
  // values back, so a fixture's bytes do not depend on settings that another test left behind.
  DefaultSettings()
      : m_dqv(g_PrgMode.m_cDqvMode), m_tateBrk(g_PrgMode.m_cTateBrk),
        m_yAdj(g_PrgMode.m_dTextYAdj), m_pitch(g_PrgMode.m_nPitchMode), m_color(g_nColorMode) {
    g_PrgMode.m_cDqvMode = 0;
    g_PrgMode.m_cTateBrk = 0;
    g_PrgMode.m_dTextYAdj = 0.0;
    g_PrgMode.m_nPitchMode = 0;
    g_nColorMode = 0;
  }
  ~DefaultSettings() {
    g_PrgMode.m_cDqvMode = m_dqv;
    g_PrgMode.m_cTateBrk = m_tateBrk;
    g_PrgMode.m_dTextYAdj = m_yAdj;
    g_PrgMode.m_nPitchMode = m_pitch;
    g_nColorMode = m_color;
  }

 private:
  char m_dqv;
  char m_tateBrk;
  double m_yAdj;
  int16_t m_pitch;
  int16_t m_color;
};

std::string Written(std::span<const Fixture> parts) {
  // Constructed before the writer, so the writer is created and run under the zeroed settings.
  // Locals are destroyed in reverse order, so the saved values come back only after the writer is
  // gone.
  DefaultSettings settings;
  COutFileVusk w(8192);
  // String mode is set before OpenWrite, and the bytes are taken back with GetStr once every
  // concern and END have been written.
  w.SetStrMode(1);
  w.OpenWrite("fixture");
  // Every file, all.utf included, starts with these two lines and ends with END, as MakeIndex
  // states.
  w.WriteLine("<HD PSIZE=210,297>");
  w.WriteLine("<HD RGB=0>");
  for (const Fixture& f : parts) f.write(w);
  w.WriteLine("END");
  w.Flush();
  std::string bytes;
  w.GetStr(bytes);
  return bytes;
}

}  // namespace

std::span<const Fixture> Fixtures() { return kFixtures; }

// A span of one element over f, so a single fixture goes through the same path as the whole set.
std::string Make(const Fixture& f) { return Written(std::span<const Fixture>(&f, 1)); }

std::string MakeAll() { return Written(Fixtures()); }

std::string MakeIndex() {
  std::string out = "Page files written by the engine's writer (tests/support/page_fixtures.cpp).\n";
  out += "Each starts with <HD PSIZE=210,297> and <HD RGB=0> and ends with END.\n\n";
  for (const Fixture& f : Fixtures()) out += std::string(f.file) + "\t" + f.about + "\n";
  out += "all.utf\tevery file above in one page, in this order\n";
  return out;
}

// INDEX.txt comes first, then each row in table order, then all.utf, which matches the order of
// the lines in INDEX.txt.
std::vector<std::pair<std::string, std::string>> MakeSet() {
  std::vector<std::pair<std::string, std::string>> set;
  set.emplace_back("INDEX.txt", MakeIndex());
  for (const Fixture& f : Fixtures()) set.emplace_back(f.file, Make(f));
  set.emplace_back("all.utf", MakeAll());
  return set;
}

// all.utf holds every concern, so it counts as placing EPS files whenever any row does. With the
// rows here, "all.utf" and "placed.utf" give true and "figures.utf" gives false.
bool PlacesEpsFiles(std::string_view file) {
  for (const Fixture& f : Fixtures())
    if (f.placesEpsFiles && (file == f.file || file == "all.utf")) return true;
  return false;
}

}  // namespace pagefixtures
