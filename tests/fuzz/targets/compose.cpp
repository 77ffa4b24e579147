// Line composition of a standard text item: a record value made of
// Japanese and Latin characters, kinsoku characters, LFCHAR pairs, NOTBREAK
// (or NOTBREAK2) and RIGHTALIGN marks, CTRLCHAR inline styles with their
// commands, and in-text spacing codes, fitted (CheckFit) and written
// (OutputItem) by a text item whose settings the first two bytes choose.
// Checks: the fit gives a documented result and a position inside the
// value, the output 0 or -999, and the page text written is well-formed
// UTF-8 (spacing codes, which the page-file format carries as they are,
// aside).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "../../measure/pit_fixture.h"
#include "fuzz_input.h"
#include "layout/text/kinsoku.h"
#include "layout/text/std_item.h"
#include "measure/pitch_space_code.h"
#include "orlath_font.h"
#include "pagefile/out_file_vusk.h"
#include "run_state.h"
#include "util/char_util.h"

namespace {

// What a value is made of: one piece per input byte.
const char* const kPieces[] = {
    "あ", "い", "漢", "字", "ア", "カ", "。", "、", "「", "」", "ー", "ょ", "ッ", "？",
    "a", "W", "1", ".", " ", "-", "Ａ", "（", "）", "々",
    "＃",    // LFCHAR, full-width form
    "//",    // LFCHAR, two single bytes
    "｜",    // NOTBREAK / NOTBREAK2 mark
    "＞",    // RIGHTALIGN mark
    "[", "]", "〔", "〕",  // CTRLCHAR pairs
    "M3", "Q12", "P9", "C0.5", "H0.8", "F2", "T", "Y", "M0", "C2",
    "\xFF\x02", "\xFF\x11", "\xFE\x14", "\xFD\x01", "\x85\x05",  // spacing codes
    "\xFC\x10", "\xEC\x20", "\xEB\x30", "\xFF\x0A",
};
constexpr size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

// The tables and the kinsoku settings, written and loaded once.
void LoadTables() {
  static const bool loaded = [] {
    fuzz::WriteFile(fuzz::ScratchPath("fonts.tbl"),
                    "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
    // Every ASCII character 0.75 em, "." 0.25 em, in both fonts.
    pitfixture::PitSpec spec;
    for (const char* name : {"MINCHO", "GOTHIC"}) {
      std::vector<unsigned char> widths(94, 96);
      widths['.' - 0x21] = 32;
      spec.names.push_back(name);
      spec.records.push_back(pitfixture::CellRecord(widths));
    }
    fuzz::WriteFile(fuzz::ScratchPath("ascii.pit"), pitfixture::Build(spec));
    fuzz::WriteFile(fuzz::ScratchPath("kinsoku.txt"), "H:、。」）ーょッ？々\r\nT:「（\r\n");
    const std::string tbl = fuzz::ScratchPath("fonts.tbl");
    const std::string pitch = fuzz::ScratchPath("ascii.pit");
    ReadTable(tbl.c_str(), pitch.c_str(), 4);
    return true;
  }();
  (void)loaded;
}

// Whether the written page is well-formed UTF-8 apart from spacing codes.
bool WellFormed(const std::string& page) {
  for (size_t i = 0; i < page.size();) {
    const TextUnit u = UnitAt(page, i);
    if (u.kind == TextUnit::kSpaceCode) {
      i += u.len;
      continue;
    }
    char32_t cp = 0;
    size_t len = 0;
    if (!DecodeUtf8Char(std::string_view(page).substr(i), cp, len)) return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t a = in.Byte();
  const std::uint8_t b = in.Byte();
  std::string value;
  for (int n = 0; !in.Empty() && n < 300; ++n) value += kPieces[in.Byte() % kPieceCount];

  fuzz::StartRun();
  LoadTables();
  CKinsoku kinsoku;
  kinsoku.SetFile(fuzz::ScratchPath("kinsoku.txt"));
  g_pKinsoku = &kinsoku;

  static const char* const kWidths[] = {"8", "20", "31", "61"};
  std::string style = "<STYLEDEF\r\nNAME=S\r\nFONT=" + std::string(a & 0x80 ? "2" : "1") +
                      "\r\nCSIZE=5\r\nLTYPE=G,1\r\nKINSOKU=" + (a & 0x08 ? "11" : "3") + "\r\n";
  if (a & 0x04) style += "TY=T\r\n";
  if (a & 0x40) style += "MAXLNO=2\r\n";
  if (b & 0x10) style += "CH=C,0.8\r\n";
  style += ">\r\n";
  const std::string along = kWidths[(a >> 4) & 3];
  const std::string across = b & 0x01 ? "12" : "40";
  std::string item = "<ITEMDEF\r\nNAME=I\r\nTYPE=STANDARD\r\nSTYLEREF=S\r\nSIZE=" +
                     (a & 0x04 ? across + "," + along : along + "," + across) + "\r\n";
  item += a & 0x01 ? "LFCHAR=＃\r\n" : "LFCHAR=//\r\n";
  item += a & 0x02 ? "NOTBREAK2=｜\r\n" : "NOTBREAK=｜\r\n";
  item += b & 0x02 ? "CTRLCHAR=〔〕\r\n" : "CTRLCHAR=[]\r\n";
  if (b & 0x04) item += "RIGHTALIGN=＞\r\n";
  if (b & 0x08) item += "TUME=OFF\r\n";
  if (b & 0x20) item += "MCOL=2,45,5,R\r\n";
  if (b & 0x40) item += "TEXTPOS=TR\r\n";
  item += ">\r\n";

  {
    CatDefTemp registry;
    CDefParser parser;
    parser.SetFileName("compose.def");
    ReadDefText(&registry, &parser, style + item);
    CStdItem* text = nullptr;
    for (int i = 0; i < registry.Count() && !text; ++i)
      text = dynamic_cast<CStdItem*>(registry.Entry(i));
    if (text && text->SetDefPtr(&registry, nullptr) == 0) {
      text->SetValue(value.c_str());
      double box[2] = {0, 0};
      CDblPoint sizeDef;
      text->GetBaseSize(&sizeDef);
      box[0] = sizeDef.x;
      box[1] = sizeDef.y;
      int pos = 0;
      const int fit = text->CheckFit(box, &pos);
      FUZZ_CHECK(fit == 10 || fit == 2 || fit == 1 || fit == 3 || fit == -999);
      FUZZ_CHECK(pos >= 0 && static_cast<size_t>(pos) <= text->GetValueText().size());

      g_OutFile.SetStrMode(1);
      g_OutFile.OpenWrite("page");
      g_OutFile.ResetAttr();
      const int out = text->OutputItem();
      FUZZ_CHECK(out == 0 || out == -999);
      g_OutFile.Flush();
      std::string page;
      g_OutFile.GetStr(page);
      g_OutFile.SetStrMode(0);
      g_OutFile.ResetAttr();
      FUZZ_CHECK(WellFormed(page));
    }
  }
  g_pKinsoku = nullptr;
  return 0;
}
