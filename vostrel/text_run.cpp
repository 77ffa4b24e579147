// The strings of a text object: runs of a text, each one string operand
// "(...) Tx" with its characters escaped, cut where a vertical text turns
// between double-byte and single-byte characters and where a half-width
// font sets a character in its full-width form with kerning.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/ansi_width.h"
#include "platform/codepage.h"
#include "text_byte_set.h"
#include "text_scripts.h"
#include "text_writer.h"

namespace {

// Bytes of the text in one run at most: a string operand of a RIP holds at
// most 65,535 bytes, and a text byte is at most two of them (a half-width
// character in its full-width form). A longer run is cut into several
// strings, one after another.
constexpr std::size_t kMaxRunBytes = 4096;
// The state of a run cut for its length: below 2, so that the next run
// asks for no font line.
constexpr int kRunCutForLength = -1;
// The kerning that pulls the position back by half an em (YAKUH).
constexpr std::string_view kHalfBack = " 0 500 Tk";

bool IsEscapedByBackslash(char c) {
    switch (c) {
        case '(': case ')': case '\\': case 'b': case 'f': case 'n': case 'r': case 't': return true;
        default: return false;
    }
}

// The octal escape of every byte: double-byte characters are written as
// two of them.
struct COctalEscapes {
    char escapes[256][4];
    constexpr COctalEscapes() : escapes{} {
        for (int b = 0; b < 256; ++b) {
            escapes[b][0] = '\\';
            escapes[b][1] = static_cast<char>('0' + (b >> 6));
            escapes[b][2] = static_cast<char>('0' + ((b >> 3) & 7));
            escapes[b][3] = static_cast<char>('0' + (b & 7));
        }
    }
};
constexpr COctalEscapes kOctalEscapes;

// The bytes of one string operand, written into room kept from one run to
// the next (it only grows, so it is not cleared for every run): a text
// byte takes at most eight bytes of the operand (two octal escapes).
class COperandBytes {
public:
    static constexpr std::size_t kMaxPerByte = 8;

    COperandBytes(std::string& room, std::size_t need) {
        if (room.size() < need) room.resize(need);
        m_pBegin = m_pEnd = room.data();
    }
    void Put(char c) { *m_pEnd++ = c; }
    void Put(char a, char b) {
        m_pEnd[0] = a;
        m_pEnd[1] = b;
        m_pEnd += 2;
    }
    void Put(std::string_view s) {
        if (s.empty()) return;
        std::memcpy(m_pEnd, s.data(), s.size());
        m_pEnd += s.size();
    }
    // A backslash and the three octal digits of the byte.
    void Octal(unsigned char b) {
        std::memcpy(m_pEnd, kOctalEscapes.escapes[b], 4);
        m_pEnd += 4;
    }
    // The single byte at text[i]; the number of bytes taken (2 for an
    // escape already present in the text).
    std::size_t Single(const std::string& text, std::size_t i) {
        const char c = text[i];
        if (c == '(' || c == ')') {
            Put('\\', c);
            return 1;
        }
        if (c != '\\') {
            Put(c);
            return 1;
        }
        const bool hasNext = i + 1 < text.size();
        const char next = hasNext ? text[i + 1] : '\0';
        if (hasNext && IsEscapedByBackslash(next)) {
            // An escape present in the text stands as it is: "\(" stays one
            // parenthesis, never a backslash and an open one.
            Put('\\', next);
            return 2;
        }
        if (hasNext && next >= '0' && next <= '7') {
            Put('\\');
            return 1;
        }
        Put('\\', '\\');
        return 1;
    }
    std::string_view Bytes() const { return {m_pBegin, static_cast<std::size_t>(m_pEnd - m_pBegin)}; }

private:
    char* m_pBegin;
    char* m_pEnd;
};

}  // namespace

namespace {

// The run of WriteTxRun; kBounded: the text goes on beyond kMaxRunBytes
// from the run's start, where the run is cut.
template <bool kBounded>
int FormRun(std::string& text, std::string_view& out, bool vertical, int& state, const CByteSet* halfSet,
            CTextWriterState& ws) {
    std::size_t i = 0;
    if (state == 1) ws.m_nDoubleRun = 1;
    else i = ws.m_nRunPos;
    int request = state < 2 ? 0 : (vertical ? (ws.m_nDoubleRun == 1 ? 2 : 1) : 0);
    const bool half = halfSet != nullptr && !vertical;
    const std::size_t n = text.size();
    auto isHalf = [&](std::size_t k) {
        if (k >= n) return false;
        const auto b = static_cast<unsigned char>(text[k]);
        return !platform::IsAnsiLeadByte(b) && halfSet->Has(b);
    };
    // "(", the characters, ") Tx" and the longest kerning suffix.
    COperandBytes bytes(ws.m_strRunRoom, 1 + COperandBytes::kMaxPerByte * (n - std::min(i, n)) + 4 + 9);
    bytes.Put('(');
    std::string_view suffix;
    bool atEnd = true;
    auto stopAt = [&](std::size_t pos, int newState) {
        ws.m_nRunPos = pos;
        state = newState;
        atEnd = false;
    };
    // The run's last character starts before this.
    const std::size_t limit = kBounded ? i + kMaxRunBytes : n;
    while (i < limit) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (platform::IsAnsiLeadByte(c)) {
            if (i + 1 >= n) {
                // A lead byte without its trail byte ends the text.
                bytes.Octal(c);
                ++i;
                continue;
            }
            unsigned char t = static_cast<unsigned char>(text[i + 1]);
            if (c == 0x81 && t == 0xF6) {
                t = 0x7C;
                text[i + 1] = static_cast<char>(t);
            } else if (vertical) {
                if (ws.m_nDoubleRun == 0) {
                    ws.m_nDoubleRun = 1;
                    request = 1;
                    stopAt(i, 3);
                    break;
                }
                if (c == 0x81 && t == 0x7C) {
                    t = 0x5C;
                    text[i + 1] = static_cast<char>(t);
                }
            }
            const int yakuh = ws.m_bYakuh ? YakuhAt(text, i) : 0;
            if (yakuh == 1 && ws.m_nYakuhPulled != i) {
                ws.m_nYakuhPulled = i;
                suffix = kHalfBack;
                stopAt(i, kRunCutForLength);
                break;
            }
            bytes.Octal(c);
            bytes.Octal(t);
            i += 2;
            if (yakuh == 2) {
                suffix = kHalfBack;
                stopAt(i, kRunCutForLength);
                break;
            }
            if (half && isHalf(i)) {
                suffix = " 0 250 Tk";
                stopAt(i, 3);
                break;
            }
            continue;
        }
        if (vertical && ws.m_nDoubleRun == 1) {
            ws.m_nDoubleRun = 0;
            request = 2;
            stopAt(i, 2);
            break;
        }
        if (half && isHalf(i)) {
            // Its full-width form, escaped like every double-byte character:
            // a trail byte 0x5C ("ソ") must not escape the string's end.
            const std::uint16_t wide = platform::AnsiSingleToDouble(c);
            if (wide > 0xFF) {
                bytes.Octal(static_cast<unsigned char>(wide >> 8));
                bytes.Octal(static_cast<unsigned char>(wide & 0xFF));
            } else {
                bytes.Single(text, i);
            }
            suffix = isHalf(i + 1) ? " 0 500 Tk" : " 0 250 Tk";
            stopAt(i + 1, 2);
            break;
        }
        const std::size_t taken = bytes.Single(text, i);
        if (half && isHalf(i + taken)) {
            suffix = " 0 250 Tk";
            stopAt(i + taken, 2);
            break;
        }
        i += taken;
    }
    if constexpr (kBounded) {
        if (atEnd && i < n) stopAt(i, kRunCutForLength);
    }
    bytes.Put(") Tx");
    bytes.Put(suffix);
    out = bytes.Bytes();
    if (atEnd) state = 0;
    return request;
}

}  // namespace

int WriteTxRun(std::string& text, std::string_view& out, bool vertical, int& state, const CByteSet* halfSet,
               CTextWriterState& ws) {
    const std::size_t n = text.size();
    if (n > kMaxRunBytes && n - std::min(n, state == 1 ? std::size_t{0} : ws.m_nRunPos) > kMaxRunBytes)
        return FormRun<true>(text, out, vertical, state, halfSet, ws);
    return FormRun<false>(text, out, vertical, state, halfSet, ws);
}

int WriteTxRun(std::string& text, std::string_view& out, bool vertical, int& state, const std::string* halfChars,
               CTextWriterState& ws) {
    return WriteTxRun(text, out, vertical, state, halfChars ? &ws.m_HalfSet.Of(*halfChars) : nullptr, ws);
}

int WriteTxRun(std::string& text, std::string& out, bool vertical, int& state, const std::string* halfChars,
               CTextWriterState& ws) {
    std::string_view run;
    const int request = WriteTxRun(text, run, vertical, state, halfChars, ws);
    out.assign(run);
    return request;
}
