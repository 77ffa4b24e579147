/*
 * Measures text widths through one shared platform::PdfWidthContext held in g_hPdflib.
 * CalcStringWidthUsePdflib creates the handle on first use and registers the font's outline and
 * metric files. It can add a fallback font for a code range, then loads the named font or the
 * substitute. Horizontal text is measured directly; vertical text goes through CalcVertWidthPdflib
 * with a horizontal and a vertical font. The result is converted to millimetres, and a pitch log
 * line goes into message. DeletePdflib ends the run by clearing the handle, the file cache and the
 * report set.
 */
#include "measure/pdflib_width.h"

#include "measure/measure_report.h"
#include "measure/pitch_log.h"
#include "util/char_util.h"
#include "platform/codepage.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

std::unique_ptr<platform::PdfWidthContext> g_hPdflib;

namespace {

constexpr double kPageSide = 283.46456692913387;  // 100 mm in points
// This font is loaded when the named font fails to load, and the pitch log line then shows the
// substitution.
constexpr const char* kSubstituteFont = "ＭＳ Ｐゴシック";

std::string ErrorMessage(const platform::PdfError& e) {
    // An error with empty text gives an empty message, and callers then leave message as it was.
    if (*e.what() == 0) return {};
    return "APIName[" + e.ApiName() + "] ERR[" + e.what() + "]";
}

// Text options by deformation: condensing scales the width, flattening the
// size (and widens back by the inverse rate).
platform::PdfTextOptions TextOptions(char chType, double sizePt, double wRate) {
    platform::PdfTextOptions o;
    o.fontSize = sizePt;
    o.horizScaling = 100;
    // With rate 0.8, 'C' scales to 80 % at the given size, while 'H' scales the size by 0.8 and
    // widens to 125 %; any other type keeps 100 %.
    if (chType == 'C' || chType == 'H') {
        // A rate of 0, a negative or a non-number rate has no scaling.
        if (!(wRate > 0) || !std::isfinite(wRate) || !std::isfinite(1 / wRate))
            throw platform::PdfError("PDF_set_text_option", "Bad horizscaling rate");
        double scaling = chType == 'C' ? wRate * 100 : 1 / wRate * 100;
        if (!(scaling < 1e6)) throw platform::PdfError("PDF_set_text_option", "Bad horizscaling rate");
        o.horizScaling = static_cast<int>(scaling);
        if (chType == 'H') o.fontSize = sizePt * wRate;
    }
    return o;
}

// Whether a font file exists, asked once per handle: the same files are
// tested for every measured text.
std::unordered_map<std::string, bool>& KnownFiles() {
    static std::unordered_map<std::string, bool> known;
    return known;
}

bool FileExists(const std::string& nativePath) {
    // The file system is asked only the first time a path comes up; the answer stays cached until
    // DeletePdflib.
    auto [it, fresh] = KnownFiles().try_emplace(nativePath, false);
    if (fresh) {
        std::error_code ec;
        it->second = std::filesystem::is_regular_file(nativePath, ec);
    }
    return it->second;
}

bool ExtensionIsPfm(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.size() - dot != 4) return false;
    std::string ext = path.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return ext == ".pfm";
}

// "U+E000-U+F8FF" into a code range; a single code "U+E000" is a range of
// that one code.
bool ParseRange(const std::string& text, char32_t& first, char32_t& last) {
    unsigned a = 0, b = 0;
    char tail = 0;
    // The trailing %c rejects extra text: "U+E000-U+F8FFx" converts three and fails, and the
    // single form "U+E000-" converts two and fails.
    if (std::sscanf(text.c_str(), "U+%x-U+%x%c", &a, &b, &tail) != 2) {
        if (std::sscanf(text.c_str(), "U+%x%c", &a, &tail) != 1) return false;
        b = a;
    }
    if (a > b || b > 0x10FFFF) return false;
    first = a;
    last = b;
    return true;
}

// The parts of an ANSI text between its '|' characters, stepped by whole
// CP932 characters (a trail byte 0x7C, as in "ポ", is no separator).
std::vector<std::string> SplitBar(const std::string& s, size_t maxParts) {
    // An empty text gives one empty part; once maxParts parts exist, any further '|' stays in the
    // last part.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (platform::IsAnsiLeadByte(static_cast<unsigned char>(c)) && i + 1 < s.size()) {
            parts.back() += c;
            parts.back() += s[++i];
        } else if (c == '|' && parts.size() < maxParts) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// A font file's path as the file system names it: UTF-8 as it stands, a
// path in the ANSI code page converted.
std::string NativeFontPath(const std::string& path) {
    return IsUtf8Text(path) ? path : platform::AnsiPathToNative(path);
}

enum class Style { kNone, kBold, kItalic, kBoth };

// "Mincho ib" gives kBoth and "Mincho b" gives kBold; a face without a blank counts as its own
// last word.
Style LastWordStyle(std::string_view face) {
    size_t sp = face.find_last_of(' ');
    std::string_view word = sp == std::string::npos ? face : face.substr(sp + 1);
    if (word == "b") return Style::kBold;
    if (word == "i") return Style::kItalic;
    if (word == "ib" || word == "bi") return Style::kBoth;
    return Style::kNone;
}

bool EnsureHandle(std::string& message) {
    // A failed start leaves g_hPdflib null, so the next call tries again.
    if (g_hPdflib) return true;
    g_hPdflib = std::make_unique<platform::PdfWidthContext>();
    try {
        g_hPdflib->SetLogFile("VUSK_PDFLib.log");
    } catch (const platform::PdfError&) {
        g_hPdflib = std::make_unique<platform::PdfWidthContext>();  // without logging
    }
    try {
        g_hPdflib->BeginDocument();
        g_hPdflib->BeginPage(kPageSide, kPageSide);
    } catch (const platform::PdfError& e) {
        std::string m = ErrorMessage(e);
        if (!m.empty()) message = m;
        g_hPdflib.reset();
    }
    return g_hPdflib != nullptr;
}

}  // namespace

void DeletePdflib() {
    g_hPdflib.reset();
    KnownFiles().clear();
    ResetMeasureReports();
    // The end of a run: what the font functions logged goes to its file.
    FlushPitchLog();
}

float CalcVertWidthPdflib(const char* textString, float gap, double sizePt, double wRate,
                          char chType, int, int horizontalFont, int verticalFont) {
    std::string_view text = textString ? textString : "";
    float total = 0.0f;
    if (!g_hPdflib) return total;
    int previous = -1;  // 0 sideways, 1 upright
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = MbCharLen(text, i);
        unsigned char c0 = static_cast<unsigned char>(text[i]);
        // Sideways covers ASCII bytes and two-byte UTF-8 with lead byte 0xC3 to 0xC5, that is
        // U+00C0 to U+017F.
        bool sideways = c0 < 0x80 || (len == 2 && c0 >= 0xC3 && c0 <= 0xC5 &&
                                      (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80);
        int kind = sideways ? 0 : 1;
        // The font and options change only where a run of sideways or upright characters begins.
        if (kind != previous) {
            char type = chType;
            // A sideways character is rotated, so condensing and flattening swap roles.
            if (sideways) type = chType == 'C' ? 'H' : chType == 'H' ? 'C' : chType;
            g_hPdflib->SetFont(sideways ? horizontalFont : verticalFont, 24.0);
            g_hPdflib->SetTextOptions(TextOptions(type, sizePt, wRate));
            previous = kind;
        }
        // Sideways characters add their width and upright ones their height, each followed by gap.
        total += gap + static_cast<float>(g_hPdflib->InfoTextline(
                           text.substr(i, len), sideways ? platform::PdfExtent::kTextWidth
                                                         : platform::PdfExtent::kTextHeight));
        ++n;
        i += len;
    }
    // The gap after the last character is taken back, so three characters with gap 1 add 2 points
    // in all.
    if (n > 0) total -= gap;
    return total;
}

double CalcStringWidthUsePdflib(const char* textString, double dTextSz, char Tate, char chType,
                                double wRate, double mojikan, const char* faceIn,
                                const char* fontnamePdflib, const char* fontFilePath,
                                const char* specIn, std::string& message, int reserved) {
    const std::string_view text = textString ? textString : "";
    const std::string_view face = faceIn ? faceIn : "";
    const std::string pdfName = fontnamePdflib ? fontnamePdflib : "";
    // A font table saved in CP932 names its font files in CP932.
    const std::string file = NativeFontPath(fontFilePath ? fontFilePath : "");
    const std::string spec = specIn ? specIn : "";
    // Converts millimetres to points: 10 mm gives about 28.35 pt.
    const double sizePt = dTextSz * 72 / 25.4;
    const bool byFile = !file.empty();
    const bool vertical = Tate == 'T';

    // Without a handle the result is -1.0, and message holds the error if it had text.
    if (!EnsureHandle(message)) return -1.0;
    platform::PdfWidthContext& pdf = *g_hPdflib;
    try {
        // A PFM file gives only metrics; the outline is the ".pfa" beside it when that exists,
        // otherwise the ".pfb", which is not tested.
        if (byFile && ExtensionIsPfm(file)) {
            std::string stem = file.substr(0, file.size() - 4);
            pdf.SetFontMetrics(pdfName, file);
            pdf.SetFontOutline(pdfName, FileExists(stem + ".pfa") ? stem + ".pfa" : stem + ".pfb");
        } else if (byFile) {
            pdf.SetFontOutline(pdfName, file);
        }
        const std::string prefix = vertical ? "@" : "";

        std::vector<platform::PdfFallbackFont> fallback;
        // A spec "file|range" adds the fallback pdfName + "_G", defaulting to U+E000-U+F8FF; it is
        // added only if the file exists, and a bad range makes the width -1.0.
        if (byFile && !spec.empty()) {
            std::string fbName = pdfName + "_G";
            std::string range = "U+E000-U+F8FF";
            std::string ansi;
            if (!platform::Utf8ToAnsi(spec, ansi)) ansi = spec;
            std::vector<std::string> parts = SplitBar(ansi, 20);
            std::string fbFile = !parts[0].empty() ? parts[0] : ansi;
            if (parts.size() > 1 && !parts[1].empty()) range = parts[1];
            std::string native = platform::AnsiPathToNative(fbFile);
            if (FileExists(native)) {
                platform::PdfFallbackFont fb;
                if (!ParseRange(range, fb.first, fb.last))
                    throw platform::PdfError("PDF_load_font", "Bad forcechars '" + range + "'");
                pdf.SetFontOutline(fbName, native);
                fb.fontName = prefix + fbName;
                fallback.push_back(fb);
                pdf.LoadFont(fbName, {});
            }
        }

        platform::PdfLoadOptions load;
        load.embedding = true;
        // Horizontal text takes the fallback and italic on its font, while vertical text takes the
        // fallback only on its "@" font.
        if (!vertical) load.fallback = fallback;
        Style style = LastWordStyle(face);
        if (!vertical && (style == Style::kItalic || style == Style::kBoth)) load.italic = true;

        std::string fontName = pdfName;
        // Without a font file the face is loaded by name minus its style word, so "Mincho ib"
        // loads "Mincho".
        if (!byFile) {
            fontName.assign(face);
            size_t cut = style == Style::kBoth ? 3 : style == Style::kNone ? 0 : 2;
            fontName.resize(fontName.size() >= cut ? fontName.size() - cut : 0);
        }
        bool substituted = false;
        int font = pdf.LoadFont(fontName, load);
        // A negative handle means the load failed; the substitute is loaded instead, and the log
        // shows pdfName in brackets.
        if (font < 0) {
            platform::PdfLoadOptions sub;
            sub.embedding = sub.readKerning = true;
            font = pdf.LoadFont(kSubstituteFont, sub);
            substituted = true;
        }

        double w;
        if (vertical) {
            load.fallback = fallback;
            std::string vname = "@" + (byFile ? pdfName : fontName);
            int vfont = pdf.LoadFont(vname, load);
            if (vfont < 0) {
                platform::PdfLoadOptions sub;
                sub.embedding = sub.readKerning = sub.vertical = true;
                vfont = pdf.LoadFont(kSubstituteFont, sub);
            }
            // The gap is 0 here because mojikan is added in millimetres afterwards.
            w = CalcVertWidthPdflib(textString, 0.0f, sizePt, wRate, chType, reserved, font, vfont);
        } else {
            pdf.SetFont(font, 24.0);
            pdf.SetTextOptions(TextOptions(chType, sizePt, wRate));
            w = pdf.InfoTextline(text, platform::PdfExtent::kTextWidth);
        }

        // The message records the width before the mojikan spacing is added.
        double mm = w * 25.4 / 72;
        const std::string& shown =
            substituted ? "(" + pdfName + ")load error->(MS PGothic)" : pdfName;
        message.assign("CalcStringWidthUsePdflib()   *S-JIS Font=[");
        message.append(shown).append("] Text=[").append(text).append("] Width=[");
        AppendFixed(message, mm, 4);
        message.append("] Point=[");
        AppendFixed(message, w, 6);
        message.append("] wRate=[");
        AppendFixed(message, wRate, 6);
        message.append("]");
        // mojikan is added once between each pair of characters: five characters at 0.2 add 0.8
        // mm.
        if (mojikan != 0) {
            size_t n = CountMbChars(text);
            if (n > 0) mm += static_cast<double>(n - 1) * mojikan;
        }
        return mm;
    } catch (const platform::PdfError& e) {
        std::string m = ErrorMessage(e);
        if (!m.empty()) message = m;
        return -1.0;
    } catch (const std::exception& e) {
        // Other exceptions get the same message layout with an empty API name.
        message = std::string("APIName[] ERR[") + e.what() + "]";
        return -1.0;
    }
}
