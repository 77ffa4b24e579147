/*
 * Measures text the way a PDF library's width calls would. PdfWidthContext tracks document and
 * page scope, maps font names to font files or installed fonts, and hands out integer handles that
 * index fonts_. InfoTextline sums FontFace advances for the current font. Calls must come in
 * order: BeginDocument, BeginPage, then LoadFont and SetFont, then InfoTextline; before a page
 * exists, RequireDocument throws. LoadFont caches at two levels: an eight-slot ring of recent
 * plain requests, then loaded_, keyed by name and options. Log lines are buffered and appended to
 * the log file in 64 KiB blocks and when the context is destroyed.
 */
#include "platform/font_pdf.h"

#include "platform/font_installed.h"
#include "platform/writable_file.h"

#include <cstdio>

namespace platform {

namespace {

constexpr size_t kLogBlock = 64 * 1024;

// Example key: "Gothic\nv-" for a vertical, upright font, with "\nExt:57344-63743" added for a
// fallback named Ext over the default range E000–F8FF.
std::string LoadKey(const std::string& name, const PdfLoadOptions& o) {
    std::string key = name;
    key += '\n';
    key += o.vertical ? 'v' : '-';
    key += o.italic ? 'i' : '-';
    for (const PdfFallbackFont& f : o.fallback)
        key += '\n' + f.fontName + ':' + std::to_string(f.first) + '-' + std::to_string(f.last);
    return key;
}

}  // namespace

// Needs i < s.size(). The lead byte sets the length: below 0x80 one byte, C2–DF two, E0–EF three,
// F0–F4 four; 80–C1 and F5–FF are malformed. Example: C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
char32_t NextUtf8Char(std::string_view s, size_t& i) {
    unsigned char c0 = static_cast<unsigned char>(s[i]);
    size_t len = c0 < 0x80 ? 1 : c0 >= 0xF0 && c0 <= 0xF4 ? 4 : c0 >= 0xE0 ? 3 : c0 >= 0xC2 ? 2 : 0;
    if (len == 1) {
        ++i;
        return c0;
    }
    // Also catches a multi-byte sequence cut off by the end of the string.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t v = c0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < len; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        v = (v << 6) | (c & 0x3F);
    }
    i += len;
    return v;
}

PdfWidthContext::~PdfWidthContext() { FlushLog(); }

void PdfWidthContext::Log(std::string_view line) {
    // Without a log file, nothing is buffered.
    if (logPath_.empty()) return;
    logBuffer_.append(line);
    logBuffer_ += '\n';
    if (logBuffer_.size() >= kLogBlock) FlushLog();
}

void PdfWidthContext::FlushLog() {
    if (logPath_.empty() || logBuffer_.empty()) return;
    if (std::FILE* f = FopenWritableFile(logPath_, WriteStart::kAppended)) {
        std::fwrite(logBuffer_.data(), 1, logBuffer_.size(), f);
        std::fclose(f);
    }
    // Cleared even when the file cannot be opened, so the buffer does not grow without bound.
    logBuffer_.clear();
}

// Opens the file once only to raise the error early. Pending lines are flushed to the old path
// before the switch.
void PdfWidthContext::SetLogFile(const std::string& path) {
    std::FILE* f = FopenWritableFile(path, WriteStart::kAppended);
    if (!f) throw PdfError("PDF_set_option", "Couldn't open log file '" + path + "'");
    std::fclose(f);
    FlushLog();
    logPath_ = path;
}

void PdfWidthContext::RequireDocument(const char* api) const {
    // Both a document and a page are required.
    if (!document_ || !page_)
        throw PdfError(api, "Function must not be called in 'object' scope");
}

void PdfWidthContext::BeginDocument() {
    if (document_) throw PdfError("PDF_begin_document", "Function must not be called in 'document' scope");
    document_ = true;
    Log("begin_document");
}

void PdfWidthContext::BeginPage(double widthPt, double heightPt) {
    // There is no way to end a page, so a context holds one page; a second BeginPage throws.
    if (!document_ || page_) throw PdfError("PDF_begin_page_ext", "Function must not be called in this scope");
    if (!(widthPt > 0) || !(heightPt > 0)) throw PdfError("PDF_begin_page_ext", "Bad page size");
    page_ = true;
}

void PdfWidthContext::SetFontOutline(const std::string& fontName, const std::string& path) {
    // A later call replaces the path; it affects only names not yet in loaded_.
    outlines_[fontName] = path;
}

void PdfWidthContext::SetFontMetrics(const std::string& fontName, const std::string& path) {
    metrics_[fontName] = path;
}

int PdfWidthContext::LoadFont(const std::string& fontNameIn, const PdfLoadOptions& optionsIn) {
    RequireDocument("PDF_load_font");
    const bool plain = optionsIn.fallback.empty();
    // Only requests without fallbacks use the ring, matched by the raw name with "@" included; the
    // others go straight to the keyed cache.
    if (plain) {
        for (const Recent& r : recent_)
            if (r.handle >= 0 && r.vertical == optionsIn.vertical && r.italic == optionsIn.italic &&
                r.name == fontNameIn)
                return r.handle;
    }
    int handle = LoadFontUncached(fontNameIn, optionsIn);
    if (plain && handle >= 0) {
        // The counter wraps over eight slots, so each new handle overwrites the oldest entry.
        Recent& r = recent_[recentNext_++ % 8];
        r.name = fontNameIn;
        r.vertical = optionsIn.vertical;
        r.italic = optionsIn.italic;
        r.handle = handle;
    }
    return handle;
}

int PdfWidthContext::LoadFontUncached(const std::string& fontNameIn, const PdfLoadOptions& optionsIn) {
    PdfLoadOptions options = optionsIn;
    std::string fontName = fontNameIn;
    // "@" is stripped and vertical set before the key is built, so "@X" and X loaded as vertical
    // share one handle.
    if (!fontName.empty() && fontName.front() == '@') {
        fontName.erase(0, 1);
        options.vertical = true;
    }
    std::string key = LoadKey(fontName, options);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;

    LoadedFont font;
    font.vertical = options.vertical;
    if (auto it = outlines_.find(fontName); it != outlines_.end()) {
        auto m = metrics_.find(fontName);
        font.face = FontFace::Open(it->second, 0, m != metrics_.end() ? m->second : std::string());
    } else if (!fontName.empty()) {
        ResolvedFace rf = ResolveFace(fontName, 400, options.italic);
        if (rf.installed) font.face = rf.face;
    }
    if (!font.face) {
        Log("load_font [" + fontName + "] failed");
        return -1;  // as the library does: no exception, a negative handle
    }
    for (const PdfFallbackFont& fb : options.fallback) {
        std::string fbName = fb.fontName;
        if (!fbName.empty() && fbName.front() == '@') fbName.erase(0, 1);
        PdfLoadOptions plain;
        // Each fallback is loaded as a plain horizontal font. Its handle exists before this font
        // is pushed, so fonts_[h] is valid. Fallbacks that fail to load are dropped without
        // notice.
        int h = LoadFont(fbName, plain);
        if (h >= 0) font.fallback.push_back({fonts_[h].face, fb.first, fb.last});
    }
    fonts_.push_back(std::move(font));
    int handle = static_cast<int>(fonts_.size()) - 1;
    // Handles are indices into fonts_; entries are never removed, so a handle stays valid for the
    // life of the context.
    loaded_[key] = handle;
    Log("load_font [" + fontName + "] -> " + std::to_string(handle));
    return handle;
}

void PdfWidthContext::SetFont(int font, double size) {
    RequireDocument("PDF_setfont");
    if (font < 0 || font >= static_cast<int>(fonts_.size()))
        throw PdfError("PDF_setfont", "Bad font handle " + std::to_string(font));
    // The negated test also rejects NaN.
    if (!(size > 0)) throw PdfError("PDF_setfont", "Bad font size");
    current_ = font;
    currentSize_ = size;
}

void PdfWidthContext::SetTextOptions(const PdfTextOptions& options) {
    if (!(options.fontSize >= 0)) throw PdfError("PDF_set_text_option", "Bad font size");
    if (options.horizScaling == 0) throw PdfError("PDF_set_text_option", "Horizontal scaling 0");
    text_ = options;
}

double PdfWidthContext::InfoTextline(std::string_view utf8, PdfExtent extent) {
    RequireDocument("PDF_info_textline");
    if (current_ < 0) throw PdfError("PDF_info_textline", "No font set");
    const LoadedFont& font = fonts_[current_];
    // A positive text-option size overrides the size given to SetFont.
    double size = text_.fontSize > 0 ? text_.fontSize : currentSize_;
    double scaling = text_.horizScaling / 100.0;
    // Empty text gives 0, but only after the scope and font checks have passed.
    if (utf8.empty()) return 0.0;
    double sum = 0;  // in ems
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = NextUtf8Char(utf8, i);
        FontFace* face = font.face.get();
        for (const LoadedFont::Fallback& fb : font.fallback)
            if (cp >= fb.first && cp <= fb.last && fb.face->HasGlyph(cp)) face = fb.face.get();
        double upem = face->Metrics().unitsPerEm;
        // Only advances along the writing direction are summed; the extent across the line is the
        // font size.
        if (font.vertical && extent == PdfExtent::kTextHeight)
            sum += face->VAdvance(cp) / upem;
        else if (!font.vertical && extent == PdfExtent::kTextWidth)
            sum += face->HAdvance(cp) / upem;
    }
    if (font.vertical && extent == PdfExtent::kTextWidth) return size * scaling;
    if (!font.vertical && extent == PdfExtent::kTextHeight) return size;
    // Example: advances of 600 and 700 on a 1000-unit em sum to 1.3 em; at size 10 that is 13
    // points, or 6.5 points at 50 % horizontal scaling.
    if (extent == PdfExtent::kTextWidth) return sum * size * scaling;
    return sum * size;
}

}  // namespace platform
