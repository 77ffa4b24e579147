// The run writer against its former form (kept here as it was): random
// CP932 texts, vertical and horizontal, with and without half-width
// characters, give the same runs, font requests, states and changed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/ansi_width.h"
#include "platform/codepage.h"
#include "text_writer.h"

namespace {


bool FormerIsEscaped(char c) {
    switch (c) {
        case '(': case ')': case '\\': case 'b': case 'f': case 'n': case 'r': case 't': return true;
        default: return false;
    }
}

// The bytes of one string operand, written into room made beforehand: a
// text byte takes at most eight bytes of the operand (two octal escapes).
class CFormerOperandBytes {
public:
    static constexpr std::size_t kMaxPerByte = 8;

    CFormerOperandBytes(std::string& out, std::size_t room) : m_Out(out) {
        m_Out.resize(room);
        m_pEnd = m_Out.data();
    }
    void Put(char c) { *m_pEnd++ = c; }
    void Put(char a, char b) {
        m_pEnd[0] = a;
        m_pEnd[1] = b;
        m_pEnd += 2;
    }
    // A backslash and the three octal digits of the byte.
    void Octal(unsigned char b) {
        m_pEnd[0] = '\\';
        m_pEnd[1] = static_cast<char>('0' + (b >> 6));
        m_pEnd[2] = static_cast<char>('0' + ((b >> 3) & 7));
        m_pEnd[3] = static_cast<char>('0' + (b & 7));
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
        if (hasNext && FormerIsEscaped(next)) {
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
    // Ends the operand: the room not used is given back.
    void Finish() { m_Out.resize(static_cast<std::size_t>(m_pEnd - m_Out.data())); }

private:
    std::string& m_Out;
    char* m_pEnd;
};

int FormerTxRun(std::string& text, std::string& out, bool vertical, int& state, const std::string* halfChars,
               CTextWriterState& ws) {
    std::size_t i = 0;
    if (state == 1) ws.m_nDoubleRun = 1;
    else i = ws.m_nRunPos;
    int request = state < 2 ? 0 : (vertical ? (ws.m_nDoubleRun == 1 ? 2 : 1) : 0);
    const bool half = halfChars != nullptr && !vertical;
    const std::size_t n = text.size();
    auto isHalf = [&](std::size_t k) {
        return k < n && !platform::IsAnsiLeadByte(static_cast<unsigned char>(text[k])) &&
               halfChars->find(text[k]) != std::string::npos;
    };
    // "(", the characters, ") Tx" and the longest kerning suffix.
    CFormerOperandBytes bytes(out, 1 + CFormerOperandBytes::kMaxPerByte * (n - std::min(i, n)) + 4 + 9);
    bytes.Put('(');
    const char* suffix = "";
    bool atEnd = true;
    auto stopAt = [&](std::size_t pos, int newState) {
        ws.m_nRunPos = pos;
        state = newState;
        atEnd = false;
    };
    while (i < n) {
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
            bytes.Octal(c);
            bytes.Octal(t);
            i += 2;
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
    bytes.Finish();
    out += ") Tx";
    out += suffix;
    if (atEnd) state = 0;
    return request;
}

struct Runs {
    std::vector<std::string> strings;
    std::vector<int> requests;
    std::string text;
    bool operator==(const Runs&) const = default;
};

template <class Writer>
Runs AllRuns(std::string text, bool vertical, const std::string* half, Writer write) {
    Runs r;
    CTextWriterState ws;
    std::string out = "left from before";
    int state = 1;
    do {
        r.requests.push_back(write(text, out, vertical, state, half, ws));
        r.strings.push_back(out);
    } while (state != 0 && r.strings.size() < 1000);
    r.text = text;
    return r;
}

}  // namespace

TEST(TextRunAgainstFormer, RandomTexts) {
    // Bytes where the rules differ: lead bytes (the dagger and minus pairs
    // among them), trail bytes, escapes, octal digits, half-width kana and
    // digits, a NUL.
    static const unsigned char kBytes[] = {'a', 'A', '1', '2', '7', '8', '(', ')', '\\', 'n', 't', 'b', ' ', 0,
                                           0x81, 0x82, 0x83, 0x88, 0x9F, 0xE0, 0xF0, 0xFC, 0xF6, 0x7C, 0x5C,
                                           0x40, 0xA1, 0xB1, 0xDF, 0xFD, 0x80, 0xA0};
    const std::string halves[] = {"0123456789", "\xB1\xB2\xB3" "12", std::string("\x82\xA0" "a(\\", 5), ""};
    std::mt19937 rng(29);
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        const int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) text += static_cast<char>(kBytes[rng() % sizeof kBytes]);
        const bool vertical = rng() % 2 == 0;
        const int h = static_cast<int>(rng() % 5);
        const std::string* half = h < 4 ? &halves[h] : nullptr;
        const Runs expected = AllRuns(text, vertical, half, FormerTxRun);
        // The form the text writer uses: the run viewed where it was formed.
        const Runs actual = AllRuns(text, vertical, half,
                                    [](std::string& t, std::string& out, bool v, int& state, const std::string* h,
                                       CTextWriterState& ws) {
                                        std::string_view run;
                                        const int request = WriteTxRun(t, run, v, state, h, ws);
                                        out.assign(run);
                                        return request;
                                    });
        ASSERT_EQ(expected, actual) << "text of " << text.size() << " bytes, vertical " << vertical << ", half " << h;
    }
}
