// Outline font files opened with FreeType, shared by the device-context
// fonts and the PDF width layer. A face is opened once per file and index
// and kept for the life of the process; glyph advances are read once per
// character and kept in font units.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// The face-wide values that sizing and text metrics need, in font units.
struct FaceMetrics {
    int unitsPerEm = 1000;
    int winAscent = 0;    // cell ascent as Windows reads it (OS/2 table)
    int winDescent = 0;   // cell descent, positive
    int avgCharWidth = 0; // OS/2 average width, or the width of 'x'
    int maxAdvance = 0;
    bool hasVertical = false;  // the font has vertical metrics
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face at index of file, opened on first use; nullptr when FreeType
    // cannot open it. pfmFile (optional) attaches Type 1 metrics.
    static std::shared_ptr<FontFace> Open(const std::string& file, int index,
                                          const std::string& metricsFile = {});

    const FaceMetrics& Metrics() const { return metrics_; }
    const std::string& File() const { return file_; }

    bool HasGlyph(char32_t cp);
    // Unhinted advance of the glyph of cp (the missing-glyph box when the
    // font lacks cp), in font units.
    int HAdvance(char32_t cp);
    // Vertical advance: the font's vertical metrics, or the em when it has
    // none.
    int VAdvance(char32_t cp);

private:
    FontFace() = default;
    int Advance(char32_t cp, bool vertical);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    FaceMetrics metrics_;
    // Advances of the Basic Multilingual Plane by code point, -1 until read;
    // characters above it in a map.
    std::vector<int> hAdv_, vAdv_;
    std::unordered_map<char32_t, int> hAdvHigh_, vAdvHigh_;
};

}  // namespace platform
