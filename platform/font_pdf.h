// Text widths as a PDF library reports them, in place of the vendor library
// the engine was built against: a handle with one document and one page,
// fonts loaded by installed name or from font files, and the width or height
// of a line of text at a font size and horizontal scaling. Widths are the
// sums of unhinted advances, without kerning.
//
// Options travel as structured values: a font name or a file path is never
// pasted into an option text, so it cannot add options of its own. Faults
// raise PdfError with the name of the failing call, as the library's
// exceptions do.
#pragma once

#include "platform/font_face.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class PdfError : public std::runtime_error {
public:
    PdfError(std::string api, const std::string& message)
        : std::runtime_error(message), api_(std::move(api)) {}
    const std::string& ApiName() const { return api_; }

private:
    std::string api_;
};

// A font to measure characters of a code range that the main font leaves to
// another font (the external characters of the private-use area).
struct PdfFallbackFont {
    std::string fontName;  // a name loaded before with LoadFont
    char32_t first = 0xE000;
    char32_t last = 0xF8FF;
};

struct PdfLoadOptions {
    bool embedding = false;
    bool readKerning = false;  // kerning stays off for measuring either way
    bool vertical = false;     // also selected by "@" in front of the name
    bool italic = false;
    std::vector<PdfFallbackFont> fallback;
};

struct PdfTextOptions {
    double fontSize = 0;
    int horizScaling = 100;  // percent
    bool kerning = false;
};

enum class PdfExtent { kTextWidth, kTextHeight };

class PdfWidthContext {
public:
    PdfWidthContext() = default;
    ~PdfWidthContext();
    PdfWidthContext(const PdfWidthContext&) = delete;
    PdfWidthContext& operator=(const PdfWidthContext&) = delete;

    // Writes the context's log to path (appended, written in blocks and at
    // the end). Raises PdfError when the file cannot be opened.
    void SetLogFile(const std::string& path);
    void BeginDocument();
    void BeginPage(double widthPt, double heightPt);

    // The font file that the name stands for (outline), and its metrics
    // file for Type 1 fonts. Paths are UTF-8.
    void SetFontOutline(const std::string& fontName, const std::string& path);
    void SetFontMetrics(const std::string& fontName, const std::string& path);

    // A font handle, or -1 when the font can be neither found nor opened
    // (no exception). Names are UTF-8; "@" in front loads the vertical font.
    int LoadFont(const std::string& fontName, const PdfLoadOptions& options);
    void SetFont(int font, double size);
    void SetTextOptions(const PdfTextOptions& options);
    // Width or height in points of utf8 in the current font and options.
    double InfoTextline(std::string_view utf8, PdfExtent extent);

private:
    struct LoadedFont {
        std::shared_ptr<FontFace> face;
        bool vertical = false;
        struct Fallback {
            std::shared_ptr<FontFace> face;
            char32_t first, last;
        };
        std::vector<Fallback> fallback;
    };
    int LoadFontUncached(const std::string& fontName, const PdfLoadOptions& options);
    void Log(std::string_view line);
    void FlushLog();
    void RequireDocument(const char* api) const;

    bool document_ = false;
    bool page_ = false;
    std::string logPath_;
    std::string logBuffer_;
    std::unordered_map<std::string, std::string> outlines_, metrics_;
    std::vector<LoadedFont> fonts_;
    std::unordered_map<std::string, int> loaded_;  // name and options -> handle
    // The last requests and their answers: a run measures text after text
    // in the same few fonts.
    struct Recent {
        std::string name;
        bool vertical = false, italic = false;
        int handle = -1;
    };
    Recent recent_[8];
    unsigned recentNext_ = 0;
    int current_ = -1;
    double currentSize_ = 0;
    PdfTextOptions text_;
};

// Decodes one UTF-8 character at s[i] and advances i; a malformed byte
// gives U+FFFD and advances one byte.
char32_t NextUtf8Char(std::string_view s, size_t& i);

}  // namespace platform
