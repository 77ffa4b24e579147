/*
 * Measures the width in millimetres of a run of text for a font number or a face name. MeasureRun
 * picks the path: with no device context the font map's stored character widths are summed;
 * otherwise the font is looked up, the PDF width layer is asked first (except in the no-PDF
 * variant) and the device context's text extent is the fallback. GetTTYMixTextLen splits mixed
 * text into runs of Japanese, kana, alphabet and numerals and measures each run with its own font
 * and size. Measurements write their inputs and results to the pitch log. GetPdflibGdiRatio
 * compares the two measuring paths on a fixed sample.
 */
#include "measure/tty_text_len.h"

#include "measure/font_pitch_map.h"
#include "measure/measure_report.h"
#include "measure/opentype_adj.h"
#include "measure/pdflib_width.h"
#include "measure/pitch_log.h"
#include "measure/style_suffix.h"
#include "util/char_util.h"
#include "platform/codepage.h"
#include "platform/gdi_dc.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

// The variant names the caller in log lines and picks small differences: which OpenType scale
// table applies, whether the PDF layer is asked, height rounding and character spacing.
enum class Variant { kTextLen, kPartStr, kNoPdflib };

const char* Caller(Variant v) {
    switch (v) {
        case Variant::kTextLen: return "GetTTYTextLen()";
        case Variant::kPartStr: return "GetTTYPartStrLen()";
        case Variant::kNoPdflib: return "GetTTYPartStrLenNoPdflib()";
    }
    return "";
}

// A deformation applies only with a usable rate: 0, a negative rate or a
// non-number would make font widths and scalings undefined.
char EffectiveType(char chType, double wRate) {
    if (chType == 0) return 0;
    // The test !(wRate > 0) also rejects NaN, which compares false.
    if (!(wRate > 0) || !std::isfinite(wRate)) return 0;
    return chType;
}

// Points into the font table entry (or the caller's face name); valid until
// the table is loaded again.
struct FontData {
    const char* face = "";
    const char* pdfName = "";
    const char* fontFile = "";
    const char* spec = "";
};

// The font's face and PDF data: a font number through the table, a face
// name as it is. False for a font number the table does not have.
bool LookupFont(const char* font, FontData& out) {
    // A name that is not a font number is taken as the face, with empty PDF data.
    if (!IsFontNumber(font)) {
        out.face = font ? font : "";
        return true;
    }
    CFontPitchEntry* e = g_FontMap.FindByKey(font);
    if (!e) return false;
    out.face = e->m_strFace.c_str();
    out.pdfName = e->m_strPdfName.c_str();
    out.fontFile = e->m_strFontFile.c_str();
    out.spec = e->m_strGaijiSpec.c_str();
    return true;
}

void ReportUnknownFont(Variant v, const char* font) {
    std::string line = std::string(Caller(v)) +
                       "     #error# FontTable Lookup Failed!  [" + (font ? font : "") + "]";
    if (v != Variant::kTextLen) line += "  ---------------------------------------------- ";
    ReportMeasureError(font ? font : "", line);
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement containing the searched text is
    // not replaced again.
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
    return s;
}

// "%.4f" of a value for a log line.
struct Fixed4Value {
    double v;
};
// Lets Fixed4(x) stand in a << chain and be written with four decimals.
Fixed4Value Fixed4(double v) { return {v}; }
PitchLogLine& operator<<(PitchLogLine& line, Fixed4Value f) { return line.Fixed(f.v, 4); }

// The PDF width layer's measurement with its log lines; > 0 when it gave a
// width.
double MeasurePdf(Variant v, const char* text, const FontData& fd, double size, char Tate,
                  char chType, double wRate, double mojikan, int reserved) {
    // Each temporary line ends with its statement, so the inputs form two stamped log lines ahead
    // of the layer's own message.
    PitchLogLine() << Caller(v) << "   CalcStringWidthUsePdflib textString=[" << text
                   << "] dTextSz=[" << Fixed4(size) << "] Tate=[" << static_cast<int>(Tate)
                   << "] chType=[" << static_cast<int>(chType) << "]";
    PitchLogLine() << Caller(v) << "   CalcStringWidthUsePdflib wRate=[" << Fixed4(wRate)
                   << "] mojikan=[" << Fixed4(mojikan) << "] fontnamePdflib=[" << fd.pdfName
                   << "] fontFilePath=[" << fd.fontFile << "]";
    // One message buffer serves every call; the layer's text is written stamped after the call.
    static std::string message;  // reused: one line per measured run
    message.clear();
    double w = CalcStringWidthUsePdflib(text, size, Tate, chType, wRate, mojikan, fd.face,
                                        fd.pdfName, fd.fontFile, fd.spec, message, reserved);
    WritePitchLog(message, 1);
    // A result of 0 or less makes MeasureRun fall back to the device context.
    return w;
}

// Steps of the measurement through the device context's font metrics.
double MeasureGdi(Variant v, HDC hdc, const std::string& textIn, const std::string& face,
                  double size, char Tate, char chTypeIn, double wRate, double mojikan) {
    const bool vertical = Tate == 'T';
    const char chType = EffectiveType(chTypeIn, wRate);
    std::string text = textIn;
    // For a vertical face whose name starts with "ＤＦＧ", each "－" is measured as "∬"; the character
    // count for mojikan still comes from the unchanged text.
    if (vertical && StartsWith(face, "ＤＦＧ")) text = ReplaceAll(text, "－", "∬");

    platform::FontDesc desc;
    platform::SetFaceName(desc, vertical ? "@" + face : face);
    // Vertical writing uses the '@' face turned by 2700 tenths of a degree.
    desc.escapement = desc.orientation = vertical ? 2700 : 0;
    desc.charSet = platform::kDefaultCharset;
    double scale = 0;
    // GetTTYTextLen scales the size when its table lists the face; the no-PDF variant uses the
    // legacy table and returns 0 for a listed scale of 0 or less; GetTTYPartStrLen scales nothing.
    if (v == Variant::kTextLen && g_OpenTypeTbl.GetScale(face.c_str(), &scale)) size *= scale;
    if (v == Variant::kNoPdflib && g_LegacyOpenTypeTbl.GetScale(face.c_str(), &scale)) {
        if (scale <= 0) return 0.0;
        size *= scale;
    }
    const int dpi = hdc->LogPixelsY();
    // Millimetres to pixels: at 96 dpi a 10 mm size is 96 / 25.4 * 10 = 37.8 pixels.
    const double px = dpi / 25.4 * size;
    // A C deformation in vertical or an H deformation in horizontal writing scales the height by
    // the rate; the other cases scale the width below.
    const bool byRate = (chType == 'C' && vertical) || (chType == 'H' && !vertical);
    const double h = byRate ? px * wRate : px;
    // 37.8 pixels give a height of 38; GetTTYTextLen below 100 dpi with chType 'H' truncates to
    // 37.
    desc.height = FontHeightFromPixels(h, v == Variant::kTextLen && dpi < 100 && chType == 'H');
    ApplyStyleSuffix(face.c_str(), desc);
    if (v == Variant::kNoPdflib) {
        std::string ansi;
        // The no-PDF variant converts the face to the ANSI code page and shortens it with
        // CutFaceName.
        if (platform::Utf8ToAnsi(desc.faceName, ansi)) desc.faceName = platform::CutFaceName(ansi);
    }

    hdc->SetMapMode(platform::kMmText);
    auto font = platform::Font::Create(desc);
    if (!font) {
        WritePitchLogF(1, "%s   #error# no font for [%s]", Caller(v), face.c_str());
        return 0.0;
    }
    auto previous = hdc->SelectFont(font);
    unsigned id1 = font->Id(), id2 = 0;
    // With a deformation and a rate other than 1, a second font is made with a width from the
    // first font's average width: horizontal 'C' at rate 0.8 with an average of 20 gives 20 * 0.8
    // + 0.5 = 16.5, stored as 16.
    if (chType != 0 && wRate != 1.0) {
        platform::TextMetrics tm;
        hdc->GetTextMetrics(tm);
        double ave = tm.aveCharWidth;
        double width;
        if (vertical)
            width = chType == 'C' ? ave / wRate + 0.5 : ave * wRate + 0.5;
        else if (chType == 'C')
            width = ave * wRate + 0.5;
        else
            width = ave / wRate + ((v == Variant::kTextLen && dpi < 100) ? 1.0 : 0.5);
        // A width no font can have (from a rate near 0) is held at a bound.
        desc.width = static_cast<int>(width < 1e7 ? width : 1e7);
        // If the second font cannot be made, the first stays selected and hfont2 logs as 0.
        if (auto font2 = platform::Font::Create(desc)) {
            hdc->SelectFont(font2);
            id2 = font2->Id();
        }
    }
    // Character spacing is set to 0 for the part-string variants; GetTTYTextLen measures with the
    // spacing the context already has.
    if (v != Variant::kTextLen) hdc->SetTextCharacterExtra(0);

    std::string ansi;
    // Text that does not convert to ANSI is measured as its UTF-8 bytes.
    if (!platform::Utf8ToAnsi(text, ansi)) ansi = text;
    int cx = 0, cy = 0;
    hdc->GetTextExtent(ansi, cx, cy);
    // Pixels back to millimetres: 378 pixels at 96 dpi give about 100.0 mm.
    double mm = cx / (dpi / 25.4);
    // mojikan adds one gap between neighbouring characters: 5 characters at 0.5 mm add 2.0 mm.
    if (mojikan != 0) {
        size_t n = CountMbChars(textIn);
        if (n > 0) mm += static_cast<double>(n - 1) * mojikan;
    }

    if (v == Variant::kTextLen) {
        WritePitchLogF(1, "GetTTYTextLen()   *S-JIS Font=[%s] Text=[%s] Width=[%.4f] Pix=[%d]",
                       face.c_str(), ansi.c_str(), mm, cx);
        WritePitchLogF(0, " hfont=%x, hfont2=%x, dTextSz=%.2f, Tate=%c, chType=%c, wRate=%.2f, mojikan=%.2f",
                       id1, id2, px, Tate, chTypeIn, wRate, mojikan);
        WritePitchLogF(1, " lfWeight=%d lfItalic=%d lfCharSet=%d lfOutPrecision=%d lfClipPrecision=%d lfQuality=%d lfPitchAndFamily=%d",
                       desc.weight, desc.italic, desc.charSet, desc.outPrecision,
                       desc.clipPrecision, desc.quality, desc.pitchAndFamily);
    } else {
        WritePitchLogF(1, "%s UTF16 Font=[%s] Str=[%s] tlen=[%.4f] h=[%d] w=[%d] pixellen=[%d]",
                       Caller(v), face.c_str(), ansi.c_str(), mm, desc.height, desc.width, cx);
    }
    hdc->SelectFont(previous);
    return mm;
}

double MeasureRun(Variant v, HDC hdc, const char* textString, const char* font, double size,
                  char Tate, char chType, double wRate, double mojikan, int reserved) {
    // Null or empty text gives 0 without any log line.
    if (!textString || !*textString) return 0.0;
    // Without a device context the widths come from the font map's stored tables.
    if (!hdc) return TableTextWidthMm(textString, font, size, Tate, chType, wRate, mojikan);
    FontData fd;
    // A font number the map lacks is reported and measured as 0.
    if (!LookupFont(font, fd)) {
        ReportUnknownFont(v, font);
        return 0.0;
    }
    if (v != Variant::kNoPdflib) {
        double w = MeasurePdf(v, textString, fd, size, Tate, chType, wRate, mojikan, reserved);
        if (w > 0) return w;
    }
    return MeasureGdi(v, hdc, textString, fd.face, size, Tate, chType, wRate, mojikan);
}

enum class RunClass { kNone, kJapanese, kKana, kAlphabet, kNumeral };

// Single bytes: digits, '.' and ',' are numerals, every other byte, space included, alphabet.
// Multi-byte Latin letters are alphabet, IsHanKana 3 is kana and the rest Japanese.
RunClass Classify(std::string_view s, size_t i, size_t len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (len == 1) {
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') return RunClass::kNumeral;
        return RunClass::kAlphabet;
    }
    std::string_view ch = s.substr(i, len);
    if (IsLatinChar(ch)) return RunClass::kAlphabet;
    if (IsHanKana(ch) == 3) return RunClass::kKana;
    return RunClass::kJapanese;
}

}  // namespace

// Rounds half up unless truncating: 37.8 gives 38, or 37 when truncating; a value of 1e7 or more
// in size, or not a number, gives 0.
int FontHeightFromPixels(double px, bool truncate) {
    double t = std::trunc(px);
    if (!truncate && px - t >= 0.5) t += 1;
    if (!(std::fabs(t) < 1e7)) return 0;
    return static_cast<int>(t);
}

double TableTextWidthMm(const char* textString, const char* font, double dTextSz, char Tate,
                        char chType, double wRate, double mojikan) {
    std::string_view text = textString ? textString : "";
    if (text.empty()) return 0.0;
    const std::string name = font ? font : "";
    CFontPitchEntry* e = nullptr;
    // A face name equal to the current entry's name reuses it without a search; an entry found is
    // marked used and becomes the current entry.
    if (IsFontNumber(font)) {
        e = g_FontMap.FindByKey(name);
    } else if (g_FontMap.m_pCurEntry && g_FontMap.m_pCurEntry->m_strName == name) {
        e = g_FontMap.m_pCurEntry;
    } else {
        e = g_FontMap.FindByName(name);
    }
    // A missing entry is reported, and its characters then count with the default widths below.
    if (!e) {
        ReportMeasureError(name, "GetTTYTextLen()     #error# FontTable Lookup Failed!  [" + name + "]");
    } else {
        e->m_bUsed = 1;
        g_FontMap.m_pCurEntry = e;
    }
    double em = 0;
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = MbCharLen(text, i);
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (len == 1) {
            // Stored widths are in 128ths of the em: 77 gives 0.6016 em; a byte the entry has no
            // width for, or a missing entry, counts 0.5.
            em += (e && HasWidthOf(*e, c)) ? GetCharWidth128(*e, c) / 128.0 : 0.5;
        } else {
            // Multi-byte half-width kana count half an em, other multi-byte characters one em.
            em += Classify(text, i, len) == RunClass::kKana ? 0.5 : 1.0;
        }
        ++n;
        i += len;
    }
    // For example 3.5 em at 10 mm is 35 mm; a C deformation in horizontal or an H deformation in
    // vertical writing then multiplies by the rate.
    double mm = em * dTextSz;
    const char type = EffectiveType(chType, wRate);
    const bool vertical = Tate == 'T';
    if ((type == 'C' && !vertical) || (type == 'H' && vertical)) mm *= wRate;
    // The text is not empty, so n is at least 1 and n - 1 gaps are added.
    if (mojikan != 0) mm += static_cast<double>(n - 1) * mojikan;
    return mm;
}

double GetTTYTextLen(HDC hdc, const char* textString, const char* font, double dTextSz, char Tate,
                     char chType, double wRate, double mojikan, int reserved) {
    return MeasureRun(Variant::kTextLen, hdc, textString, font, dTextSz, Tate, chType, wRate,
                      mojikan, reserved);
}

double GetTTYPartStrLen(CFontPitchMap&, HDC hdc, const char* textString, const char* font,
                        double dTextSz, char Tate, char chType, double wRate, double mojikan,
                        int reserved) {
    return MeasureRun(Variant::kPartStr, hdc, textString, font, dTextSz, Tate, chType, wRate,
                      mojikan, reserved);
}

double GetTTYPartStrLenNoPdflib(HDC hdc, const char* textString, const char* face, double dTextSz,
                                char Tate, char chType, double wRate, double mojikan, int reserved) {
    return MeasureRun(Variant::kNoPdflib, hdc, textString, face, dTextSz, Tate, chType, wRate,
                      mojikan, reserved);
}

double GetTTYMixTextLen(HDC hdc, const char* textString, const char* fontJ, const char* fontE,
                        const char* fontN, double sizeJ, double sizeE, double sizeN, char Tate,
                        char chType, double wRate, double mojikan, int reserved) {
    std::string_view text = textString ? textString : "";
    if (text.empty()) return 0.0;
    double total = 0;
    // Alphabet runs take fontE and sizeE, numeral runs fontN and sizeN; Japanese and kana runs use
    // fontJ and sizeJ.
    auto measure = [&](RunClass cls, std::string_view run) {
        const char* font = fontJ;
        double size = sizeJ;
        if (cls == RunClass::kAlphabet) font = fontE, size = sizeE;
        if (cls == RunClass::kNumeral) font = fontN, size = sizeN;
        // One buffer gives each run the terminator the C-string call needs.
        static std::string part;  // reused for every run
        part.assign(run);
        double w = GetTTYPartStrLen(g_FontMap, hdc, part.c_str(), font, size, Tate, chType, wRate,
                                    mojikan, reserved);
        // mojikan joins runs only after a run with width: "AB12" measured as 5 mm and 3 mm with
        // mojikan 0.5 gives 8.5 mm, while a first run of width 0 adds no gap before the second.
        if (total > 0) total += mojikan;
        total += w;
    };
    RunClass runClass = RunClass::kNone;
    size_t runStart = 0;
    // Consecutive characters of one class form a run, measured when the class changes: "AB12漢"
    // gives the runs "AB", "12" and "漢".
    for (size_t i = 0; i < text.size();) {
        size_t len = MbCharLen(text, i);
        RunClass cls = Classify(text, i, len);
        if (cls != runClass) {
            if (runClass != RunClass::kNone) measure(runClass, text.substr(runStart, i - runStart));
            runClass = cls;
            runStart = i;
        }
        i += len;
    }
    // The last run is measured after the loop; the text is not empty, so it has a class.
    measure(runClass, text.substr(runStart));
    return total;
}

double GetPdflibGdiRatio(HDC hdc, const char* fontNo, double dTextSz) {
    // With no legacy OpenType table the two paths count as equal; a face name or an unknown font
    // number gives 0.
    if (g_LegacyOpenTypeTbl.Empty()) return 1.0;
    FontData fd;
    if (!IsFontNumber(fontNo) || !LookupFont(fontNo, fd)) return 0.0;
    std::string face = fd.face;
    // The first of " bi", " ib" or " b" ending the face, in any ASCII case, is removed before
    // measuring.
    for (std::string_view ending : {" bi", " ib", " b"}) {
        if (face.size() < ending.size()) continue;
        std::string tail = face.substr(face.size() - ending.size());
        for (char& c : tail)
            if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (tail == ending) {
            face.resize(face.size() - ending.size());
            break;
        }
    }
    std::string message;
    // The fixed sample is measured horizontally, with no deformation or spacing, through both
    // paths.
    double pdf = CalcStringWidthUsePdflib("ABCDEFG", dTextSz, 'Y', 'N', 1.0, 0.0, face.c_str(),
                                          fd.pdfName, fd.fontFile, fd.spec, message, 0);
    WritePitchLog(message, 1);
    double gdi = GetTTYPartStrLenNoPdflib(hdc, "ABCDEFG", face.c_str(), dTextSz, 'Y', 0, 0.0, 0.0, 0);
    if (pdf <= 0 || gdi <= 0) return 1.0;
    double r = gdi / pdf;
    // The ratio is device-context width over PDF width, counted as 1 within 3%: 10.2 / 10.0 gives
    // 1.0, 11.0 / 10.0 gives 1.1. A failed measurement on either side also gives 1.
    return std::fabs(r - 1) < 0.03 ? 1.0 : r;
}
