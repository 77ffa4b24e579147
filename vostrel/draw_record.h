// The drawing record of the converter's page-file reader: what the drawing
// line just read describes. Every line of a page file goes to ParseLine
// first; a drawing line fills the record's option letters and fields and
// sets or clears its kind bits, and the body writer then draws the record
// when its kind is one it knows. One record serves the whole conversion
// call; the fields keep their text from line to line until a line sets
// them again.
//
// Number fields hold the number texts exactly as the line gave them (an
// absent number is empty and reads as 0) and their values; coordinates, radii and lengths are
// millimetres with y growing upward, angles degrees.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "attr_tables.h"

class CAnsiText;

// Kind bits of the record.
enum RecordKind : std::uint32_t {
    kKindLine = 0x1,         // "L"
    kKindVertex = 0x2,       // a point line inside "PL"
    kKindArc = 0x4,          // "A", "AR"
    kKindCircle = 0x8,       // "C"
    kKindEllipseArc = 0x10,  // "EA"
    kKindEllipse = 0x20,     // "E"
    kKindRoundRect = 0x40,   // "RTEND": a rounded rectangle read whole
    kKindText = 0x100,       // "T"
    kKindTextBlock = 0x200,  // "MT" up to "MTEND"
    kKindAreaBlock = 0x400,  // "AT" up to "ATEND"
    kKindPolyline = 0x1000,  // "PL" up to "PLEND"
    kKindBezier = 0x2000,    // "BZ" up to "BZEND"
    kKindSpline = 0x4000,    // "SP" up to "SPEND"
    kKindRectBlock = 0x8000,  // "RT" up to "RTEND"
    kKindOpenTag = 0x10000,  // a line starting with "<", while it is read
    kKindPolyEnd = 0x100000,  // "PLEND"
    kKindImage = 0x1000000,  // "IN", "IF", "IP", "PF"
    kKindClip = 0x2000000,   // "MS"
    kKindClipEnd = 0x4000000,  // "MEND"
};

// Bits of the open blocks: a figure read inside one is not drawn.
inline constexpr std::uint32_t kKindBlockBits =
    kKindTextBlock | kKindAreaBlock | kKindPolyline | kKindBezier | kKindSpline | kKindRectBlock | kKindOpenTag;
// The bits ClearFigure clears.
inline constexpr std::uint32_t kKindFigureBits = 0x1FF | 0x0F000000;

class CDrawRecord {
public:
    enum Field {
        kX0, kY0, kX1, kY1, kX2, kY2, kX3, kY3,
        kStartAngle, kEndAngle, kRadius, kYRadius, kRotation,
        kImageValue1, kImageValue2, kImageTurn, kText, kFileName, kImageName,
        kFieldCount
    };
    // The radii of a rounded rectangle: at its first, second, third and
    // fourth corner point.
    using Radii = std::array<double, 4>;

    // Reads one line (without its line end). 1 when it is to be read as a
    // tag, else 0. Texts, file names and image names are converted to
    // CP932 through ansi.
    int ParseLine(std::string_view line, CAnsiText& ansi);
    // Clears the five option letters and reads option letters from text;
    // returns the index of the first digit, '-' or the end. In a text line
    // the options "TY" and "TL=values" are passed over.
    std::size_t ParseOptions(std::string_view text, bool textLine = false);
    // One point into slot 0-3: a number and, after a comma, a second one;
    // returns the index after it.
    std::size_t ParsePoint(std::string_view text, int slot);

    // Kind, options, base position, image kind and caches back to their
    // start; the fields keep their text.
    void Clear();
    // Every field empty.
    void ClearFields() {
        for (std::string& f : m_Fields) f.clear();
        for (NumberFieldText& t : m_NumberTexts) t.Assign({});
        m_Numbers.fill(0.0);
    }

    std::uint32_t GetKind() const { return m_nKind; }
    void SetKind(std::uint32_t bits) { m_nKind |= bits; }
    void ClearKind(std::uint32_t bits) { m_nKind &= ~bits; }
    bool HasKind(std::uint32_t bits) const { return (m_nKind & bits) != 0; }
    void ClearFigure() { ClearKind(kKindFigureBits); }
    void ClearPolyEnd() { ClearKind(kKindPolyEnd); }
    void ClearClip() { ClearKind(kKindClip); }
    // Whether the line last read was the head of a polyline ("PL"), and not
    // a line inside it that leaves the kind a polyline's alone (an empty
    // line, a tag): taken once.
    bool TakePolyHead() { return std::exchange(m_bPolyHead, false); }

    // The text of a text field (kText, kFileName, kImageName).
    const std::string& Text(Field f) const { return m_Fields[f]; }
    // The text of a number field, as the line gave it.
    std::string_view NumberText(Field f) const { return m_NumberTexts[f].View(); }
    // The field's text read as a number (an empty text is 0).
    double Number(Field f) const { return m_Numbers[f]; }
    void SetField(Field f, std::string_view text);

    // Option letters: 0 when absent.
    char m_cDirection = 0;   // 'R' (R) or 'L' (L alone)
    char m_cClosure = 0;     // 'C' or 'O'
    char m_cLineColor = 0;   // 'C' (LC) or 'A' (LA)
    char m_cAreaColor = 0;   // 'C' (AC) or 'A' (AA)
    char m_cTextColor = 0;   // 'C' (TC) or 'A' (TA)
    unsigned char m_nBasePos = 0;   // 0-8: B 0, M 3, T 6 plus L 0, C 1, R 2
    unsigned char m_nImageKind = 0; // 0 "IN", 1 "IF"/"PF", 2 "IP"

    // What was last handed to the writer: fill colour (areas and texts),
    // line colour.
    CColorTbl m_TextColorCache;
    CColorTbl m_LineColorCache;
    // The tint in force for fills (areas and texts) and for lines: a copy
    // of the tint last handed out (so that a tint changed in place counts
    // as a new one), forgotten when a colour takes its place.
    struct TintInForce {
        bool known = false;
        CTintTbl tint;
        void Forget() { known = false; }
    };
    TintInForce m_FillTint;
    TintInForce m_LineTint;

    // The rounded rectangle being read: its options are the record's, its
    // corner points slots 0-3.
    Radii m_dRectRadii{};
    int m_nRectPoints = 0;

private:
    // The text of a number field: a token of a page file's numbers is
    // kept in place (a line sets several of them), a longer one in a
    // string.
    class NumberFieldText {
    public:
        void Assign(std::string_view text) {
            if (text.size() <= kInPlace) {
                CopyShort(text.data(), text.size());
                m_nSize = static_cast<unsigned char>(text.size());
            } else {
                m_Long.assign(text);
                m_nSize = kLong;
            }
        }
        std::string_view View() const { return m_nSize == kLong ? std::string_view(m_Long) : std::string_view(m_InPlace, m_nSize); }

    private:
        // n <= kInPlace bytes: a number token is a few bytes long, and a
        // copy of a size known here costs less than a call of memcpy.
        void CopyShort(const char* from, std::size_t n) {
            char* const to = m_InPlace;
            if (n >= 8) {
                if (n > 16) {
                    std::memcpy(to, from, n);
                    return;
                }
                // Two words that overlap as far as needed.
                std::memcpy(to, from, 8);
                std::memcpy(to + n - 8, from + n - 8, 8);
            } else if (n >= 4) {
                std::memcpy(to, from, 4);
                std::memcpy(to + n - 4, from + n - 4, 4);
            } else if (n > 0) {
                to[0] = from[0];
                to[n / 2] = from[n / 2];
                to[n - 1] = from[n - 1];
            }
        }

        static constexpr std::size_t kInPlace = 30;
        static constexpr unsigned char kLong = 0xFF;
        char m_InPlace[kInPlace] = {};
        unsigned char m_nSize = 0;
        std::string m_Long;
    };

    void SetNumberField(Field f, std::string_view text, double value) {
        m_NumberTexts[f].Assign(text);
        m_Numbers[f] = value;
    }
    void ParseImageLine(std::string_view line, CAnsiText& ansi);
    // A line of no drawing letter: a vertex, curve points, block text or a
    // tag, by the blocks that are open.
    int ParseBlockLine(std::string_view line, CAnsiText& ansi);
    std::size_t ParseNumber(std::string_view text, Field f);
    void ClearField(Field f) { SetNumberField(f, {}, 0.0); }

    std::uint32_t m_nKind = 0;
    bool m_bPolyHead = false;
    // The text fields' texts (the slots of number fields stay empty).
    std::array<std::string, kFieldCount> m_Fields;
    std::array<NumberFieldText, kText> m_NumberTexts;
    // The number of each number field, read once when the field is set.
    std::array<double, kFieldCount> m_Numbers{};
};
