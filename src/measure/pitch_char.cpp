#include "measure/pitch_char.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "util/char_util.h"
#include "measure/pitch_space_code.h"
#include "measure/pitch_table.h"

CPitchSettings g_PitchSettings;

namespace {

// Japanese punctuation and brackets that YAKUH makes half width.
constexpr std::string_view kYakuChars[] = {
    "、", "。", "，", "．", "‘", "’", "“", "”", "（", "）", "〔", "〕", "［", "］",
    "｛", "｝", "〈", "〉", "《", "》", "「", "」", "『", "』", "【", "】",
};

bool IsYakuChar(std::string_view ch) {
    return std::find(std::begin(kYakuChars), std::end(kYakuChars), ch) != std::end(kYakuChars);
}

// Kept out of GetCharPitch, which every character measured passes: its
// buffer and the call would make that function's frame for all of them.
[[gnu::noinline, gnu::cold]] void LogHankakuPitch(unsigned char c, const std::string& font, double p) {
    static const std::string format = AnsiText("ピッチ=%s");
    char detail[512];
    std::snprintf(detail, sizeof detail, "TCHAR=%c, font=%s, pitch=%f", c, font.c_str(), p);
    ErrMsgF(kLevelNotice, format.c_str(), detail);
}

bool IsDigitClass(unsigned char c) { return c == '.' || c == ',' || (c >= '0' && c <= '9'); }

// The inline style-label escape of the Dqv modes: the whole "￥".
constexpr std::string_view kYenMark = "￥";
constexpr int kLabelGaiji = 1;
constexpr int kLabelRenmoji = 9;

}  // namespace

bool IsHalfWidthKana(std::string_view ch) {
    if (ch.size() != 3 || static_cast<unsigned char>(ch[0]) != 0xEF) return false;
    const auto b1 = static_cast<unsigned char>(ch[1]);
    const auto b2 = static_cast<unsigned char>(ch[2]);
    return (b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F);
}

void SetPitchMode(int sujih, int yakuh, int fromTable) {
    g_PitchSettings.m_bSujiH = static_cast<unsigned char>(sujih);
    g_PitchSettings.m_bYakuH = static_cast<unsigned char>(yakuh);
    g_PitchSettings.m_bKanaTbl = static_cast<unsigned char>(fromTable);
}

void SetYakuhMode(int yakuh) { g_PitchSettings.m_bYakuH = static_cast<unsigned char>(yakuh); }

void SetPitchFont(std::string_view base, std::string_view alternate, std::string_view digit) {
    CPitchSettings& s = g_PitchSettings;
    // Called for every text composed, mostly with the fonts already set:
    // only a font that changes is copied.
    const auto take = [](std::string& font, std::string_view name) {
        if (font != name) font.assign(name);
    };
    take(s.m_strBaseFont, base);
    take(s.m_strAltFont, alternate != base ? alternate : std::string_view());
    take(s.m_strDigitFont, digit == base ? digit : std::string_view());
}

void SetPitchFont(const char* base, const char* alternate, const char* digit) {
    // A missing font is an empty one.
    const auto view = [](const char* font) { return font ? std::string_view(font) : std::string_view(); };
    SetPitchFont(view(base), view(alternate), view(digit));
}

void SetPitchRate(double sizeJ, double sizeE, double sizeN) {
    g_PitchSettings.m_dAltRate = sizeE != 0.0 ? sizeE / sizeJ : 1.0;
    g_PitchSettings.m_dDigitRate = sizeN != 0.0 ? sizeN / sizeJ : 1.0;
}

void SetPitchPercent(double v) { g_PitchSettings.m_dPitchPercent = v * 100.0; }

double GetZenkakuPitch(unsigned char c1, unsigned char c2, const char* font, int flags) {
    return g_PTbl.GetPitch(c1, c2, font, flags, 0);
}

double GetHankakuPitch(unsigned char c, const char* font, int flags) {
    return g_PTbl.GetPitch(c, 0, font, flags, 1);
}

int GetCharPitch(std::string_view text, size_t pos, const char* font, int flags, double* pitch,
                 size_t* len) {
    const CPitchSettings& s = g_PitchSettings;
    TextUnit u = UnitAt(text, pos);
    if (len) *len = u.len;
    double ignored = 0.0;
    if (!pitch) pitch = &ignored;
    switch (u.kind) {
    case TextUnit::kEnd:
        *pitch = 0.0;
        return 0;
    case TextUnit::kSpaceCode:
        // An unlisted fraction parameter is no width.
        *pitch = 0.0;
        CalcSpaceCode(u.param, pitch, u.codeType);
        return 1;
    case TextUnit::kMultiByte: {
        std::string_view ch = text.substr(pos, u.len);
        if (s.m_bYakuH && IsYakuChar(ch)) *pitch = 0.5;
        else if (static_cast<unsigned char>(ch[0]) == 0xEF && IsHalfWidthKana(ch) &&
                 !(s.m_bKanaTbl && g_PTbl.GetFontType() == 1 && g_PTbl.GetDC()))
            *pitch = 0.5;  // the operating system's metrics measure it where there are any
        else if (!s.m_bKanaTbl) *pitch = 1.0;
        else *pitch = g_PTbl.GetMbCharPitch(ch, font, flags);
        return 1;
    }
    case TextUnit::kSingle:
        break;
    }
    unsigned char c = static_cast<unsigned char>(text[pos]);
    bool digit = IsDigitClass(c);
    double p;
    if (s.m_bSujiH && digit) {
        p = 0.5;
    } else {
        const std::string& measuring = (digit && !s.m_strDigitFont.empty()) ? s.m_strDigitFont
                                       : !s.m_strAltFont.empty()               ? s.m_strAltFont
                                                                               : s.m_strBaseFont;
        p = GetHankakuPitch(c, measuring.c_str(), flags);
        if (g_PrgMode.m_nDebugMode >= 2) LogHankakuPitch(c, measuring, p);
    }
    // Digits are set at the numeral size, other single bytes at the
    // European size, in their own font or the base font alike: the page
    // file states both sizes and the converter draws each script at its
    // own.
    if (digit) p *= s.m_dDigitRate;
    else p *= s.m_dAltRate;
    *pitch = p;
    return 0;
}

int GetCharPitch(const char* p, const char* font, int flags, double* pitch) {
    if (!p) {
        if (pitch) *pitch = 0.0;
        return 0;
    }
    // A code byte at the end takes the terminator as its parameter.
    std::string_view text(p, std::strlen(p) + 1);
    return GetCharPitch(text, 0, font, flags, pitch, nullptr);
}

double GetStrPitch(std::string_view text, size_t from, size_t to, const char* font, int flags) {
    // A unit that starts before to is measured whole (a code's parameter
    // may lie at to), but nothing is read past the end of text.
    to = std::min(to, text.size());
    double sum = 0.0;
    size_t pos = from;
    while (pos < to) {
        if (g_PrgMode.m_cDqvMainMode && pos + kYenMark.size() <= to &&
            text.substr(pos, kYenMark.size()) == kYenMark) {
            std::string arg;
            size_t labelLen = 0;
            int label = SearchStyleLabel(text.substr(pos + kYenMark.size(), to - pos - kYenMark.size()), arg, labelLen);
            if (label >= 0) {
                if (label == kLabelGaiji || label == kLabelRenmoji) sum += 1.0;
                pos += labelLen + kYenMark.size();
                continue;
            }
        }
        double pitch = 0.0;
        size_t len = 1;
        GetCharPitch(text, pos, font, flags, &pitch, &len);
        sum += pitch;
        pos += std::max<size_t>(len, 1);
    }
    return sum;
}

double GetStrPitch(const char* text, int from, int to, const char* font, int flags) {
    if (!text || to <= from || from < 0) return 0.0;
    // The text reaches at least to the caller's end (spacing codes may
    // carry a NUL parameter byte) and, when its terminator lies at or past
    // that end, up to the terminator.
    size_t len = std::max(static_cast<size_t>(to), std::strlen(text) + 1);
    return GetStrPitch(std::string_view(text, len), static_cast<size_t>(from),
                       static_cast<size_t>(to), font, flags);
}
