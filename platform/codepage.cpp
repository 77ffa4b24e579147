#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/cp932_table.h"

namespace platform {
namespace {

// One iconv descriptor per direction, kept for the process: opening a
// converter costs far more than converting a field. A descriptor carries
// shift state, so it is used under a lock, one thread at a time.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    enum class Status { kDone, kInvalid, kIncomplete };

    // Converts as much of in as possible and appends it to out. On return
    // consumed tells how many input bytes were converted.
    Status Run(std::string_view in, std::string& out, size_t& consumed) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[1024];
        Status status = Status::kDone;
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            status = (errno == EINVAL) ? Status::kIncomplete : Status::kInvalid;
            break;
        }
        consumed = in.size() - srcLeft;
        return status;
    }

private:
    iconv_t cd_;
};

// The CP932 converter with its lock held. Not a thread-local descriptor:
// the libraries are loaded with dlopen, where every thread's block of
// thread-local storage is allocated on its first use, and the leak checker
// of the sanitizer build (clang 14) misreads such a block when it lands at
// a page's 16th byte and crashes at the process's exit.
class LockedAnsiConverter {
public:
    LockedAnsiConverter() : lock_(Mutex()) {}
    Converter& operator*() {
        static Converter c("UTF-8", "CP932");
        return c;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> lock_;
};

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at the start of s (no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when it is not one.
size_t ValidUtf8Length(std::string_view s, char32_t* cp) {
    if (s.empty()) return 0;
    unsigned char c0 = static_cast<unsigned char>(s[0]);
    if (c0 < 0x80) {
        *cp = c0;
        return 1;
    }
    size_t len;
    char32_t v;
    char32_t min;
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        len = 2, v = c0 & 0x1F, min = 0x80;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        len = 3, v = c0 & 0x0F, min = 0x800;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        len = 4, v = c0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) return 0;
        v = (v << 6) | (c & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

}  // namespace

void AppendUtf8(char32_t v, std::string& out) {
    // The bytes are put together first and appended at once.
    char bytes[4];
    std::size_t n;
    if (v < 0x80) {
        bytes[0] = static_cast<char>(v);
        n = 1;
    } else if (v < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (v >> 6));
        bytes[1] = static_cast<char>(0x80 | (v & 0x3F));
        n = 2;
    } else if (v < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (v >> 12));
        bytes[1] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (v & 0x3F));
        n = 3;
    } else {
        bytes[0] = static_cast<char>(0xF0 | (v >> 18));
        bytes[1] = static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (v & 0x3F));
        n = 4;
    }
    out.append(bytes, n);
}

bool AnsiToUtf8(std::string_view ansi, std::string& out) {
    out.clear();
    if (IsAscii(ansi)) {
        out.assign(ansi);
        return true;
    }
    LockedAnsiConverter locked;
    Converter& conv = *locked;
    if (!conv.ok()) return false;
    size_t consumed = 0;
    return conv.Run(ansi, out, consumed) == Converter::Status::kDone;
}

std::string AnsiToUtf8Lenient(std::string_view ansi) {
    std::string out;
    if (AnsiToUtf8(ansi, out)) return out;
    out.clear();
    size_t i = 0;
    std::string piece;
    while (i < ansi.size()) {
        size_t n = IsAnsiLeadByte(static_cast<unsigned char>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
        if (AnsiToUtf8(ansi.substr(i, n), piece)) {
            out += piece;
            i += n;
        } else {
            out += '?';
            i += 1;
        }
    }
    return out;
}

namespace {

// The length of the ASCII bytes at the start of s, eight bytes at a time.
std::size_t AsciiPrefix(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

// Appends the bytes from buffer to end to out; the buffer's start, where
// the next bytes go.
char* FlushAnsi(std::string& out, char* buffer, char* end) {
    out.append(buffer, static_cast<std::size_t>(end - buffer));
    return buffer;
}

// Writes a code of the CP932 table at dst: a single byte (below 0x100) or
// a lead and a trail byte; the position after it.
inline char* PutAnsiCode(char* dst, std::uint16_t code) {
    if (code > 0xFF) {
        dst[0] = static_cast<char>(code >> 8);
        dst[1] = static_cast<char>(code & 0xFF);
        return dst + 2;
    }
    dst[0] = static_cast<char>(code);
    return dst + 1;
}

// UTF-8 -> CP932 where each unmappable character becomes `unmappable`;
// with `invalid` set each byte of invalid UTF-8 becomes it too, else
// invalid input fails, out holding what was converted before the fault.
// n counts the replacements. The characters are looked up in the table
// built from iconv: the same mapping, without a call into iconv for every
// field of a page.
bool ConvertUtf8ToAnsi(std::string_view utf8, std::string& out, std::string_view unmappable,
                       const std::string_view* invalid, std::size_t& n) {
    // Many fields (font names, numbers, Latin texts) are ASCII alone.
    const std::size_t ascii = AsciiPrefix(utf8);
    if (ascii == utf8.size()) {
        out.assign(utf8);
        return true;
    }
    const Cp932Table& table = Cp932Table::Get();
    out.clear();
    if (!table.ok()) return false;
    out.append(utf8.data(), ascii);
    // The bytes are put together on the stack and handed to out a buffer
    // at a time: out keeps its room from one field to the next, a short
    // result fits its own small buffer, and no byte is written twice. The
    // write position is a local that no call sees, kept in a register.
    char buffer[256];
    char* dst = buffer;
    // Room for the two bytes of any CP932 character.
    char* const full = buffer + sizeof buffer - 2;
    const auto put = [&out, &buffer](char* at, std::string_view bytes) {
        if (static_cast<std::size_t>(buffer + sizeof buffer - at) < bytes.size()) {
            at = FlushAnsi(out, buffer, at);
            if (bytes.size() > sizeof buffer) {
                out.append(bytes);
                return at;
            }
        }
        std::memcpy(at, bytes.data(), bytes.size());
        return at + bytes.size();
    };
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data()) + ascii;
    const auto* const last = reinterpret_cast<const unsigned char*>(utf8.data()) + utf8.size();
    bool ok = true;
    while (p < last) {
        if (dst > full) dst = FlushAnsi(out, buffer, dst);
        const unsigned char c0 = *p;
        if (c0 < 0x80) {
            *dst++ = static_cast<char>(c0);
            ++p;
            continue;
        }
        // Kana and kanji, the bulk of a Japanese text: three bytes.
        // Both continuation bytes in 0x80-0xBF at once; then neither an
        // overlong form (below U+0800) nor a surrogate (U+D800-U+DFFF).
        if ((c0 & 0xF0) == 0xE0 && last - p >= 3 && ((p[1] ^ 0x80) | (p[2] ^ 0x80)) < 0x40) {
            const char32_t cp = (char32_t{c0} & 0x0F) << 12 | (char32_t{p[1]} & 0x3F) << 6 | (char32_t{p[2]} & 0x3F);
            if (cp - 0x800 < 0xD800 - 0x800 || cp >= 0xE000) {
                const std::uint16_t code = table.FindInPlane(cp);
                if (code != Cp932Table::kNone) {
                    dst = PutAnsiCode(dst, code);
                } else {
                    dst = put(dst, unmappable);
                    ++n;
                }
                p += 3;
                continue;
            }
        }
        char32_t cp = 0;
        const std::size_t len =
            ValidUtf8Length(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(last - p)), &cp);
        if (len == 0) {
            if (!invalid) {
                ok = false;
                break;
            }
            dst = put(dst, *invalid);
            ++n;
            ++p;
            continue;
        }
        if (const std::uint16_t code = table.Find(cp); code == Cp932Table::kNone) {
            dst = put(dst, unmappable);
            ++n;
        } else {
            dst = PutAnsiCode(dst, code);
        }
        p += len;
    }
    FlushAnsi(out, buffer, dst);
    return ok;
}

}  // namespace

bool Utf8ToAnsi(std::string_view utf8, std::string& out, bool* lossy) {
    std::size_t n = 0;
    bool ok = ConvertUtf8ToAnsi(utf8, out, " ", nullptr, n);
    if (lossy) *lossy = n != 0;
    return ok;
}

bool Utf8ToAnsi(std::string_view utf8, std::string& out, const AnsiReplacement& replacement) {
    std::size_t n = 0;
    bool ok = ConvertUtf8ToAnsi(utf8, out, replacement.bytes, &replacement.bytes, n);
    if (replacement.replaced) *replacement.replaced += n;
    return ok;
}

std::string Utf8ToAnsiShown(std::string_view utf8, bool* lossy) {
    std::string out;
    bool blanked = false;
    if (!Utf8ToAnsi(utf8, out, &blanked)) {
        // Not UTF-8: taken as ANSI text already, as it stands.
        if (lossy) *lossy = false;
        return std::string(utf8);
    }
    if (blanked) {
        // A character without a CP932 form: each character is converted on
        // its own.
        out.clear();
        blanked = false;
        std::string one;
        for (std::size_t i = 0; i < utf8.size();) {
            char32_t cp = 0;
            std::size_t len = ValidUtf8Length(utf8.substr(i), &cp);
            bool unmapped = false;
            if (Utf8ToAnsi(utf8.substr(i, len), one, &unmapped) && !unmapped) {
                out += one;
            } else {
                char code[16];
                std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(cp));
                out += code;
                blanked = true;
            }
            i += len;
        }
    }
    if (lossy) *lossy = blanked;
    return out;
}

bool Utf8ToWide(std::string_view utf8, std::u16string& out) {
    out.clear();
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t cp = 0;
        size_t len = ValidUtf8Length(utf8, &cp);
        if (len == 0) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        utf8.remove_prefix(len);
    }
    return true;
}

bool WideToUtf8(std::u16string_view wide, std::string& out) {
    out.clear();
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t v = wide[i];
        if (v >= 0xD800 && v <= 0xDBFF) {
            if (i + 1 >= wide.size()) return false;
            char32_t lo = wide[i + 1];
            if (lo < 0xDC00 || lo > 0xDFFF) return false;
            v = 0x10000 + ((v - 0xD800) << 10) + (lo - 0xDC00);
            ++i;
        } else if (v >= 0xDC00 && v <= 0xDFFF) {
            return false;
        }
        AppendUtf8(v, out);
    }
    return true;
}

bool AnsiToWide(std::string_view ansi, std::u16string& out) {
    out.clear();
    std::string utf8;
    if (!AnsiToUtf8(ansi, utf8)) {
        Utf8ToWide(utf8, out);  // keep what was converted before the fault
        return false;
    }
    return Utf8ToWide(utf8, out);
}

bool WideToAnsi(std::u16string_view wide, std::string& out, bool* lossy) {
    out.clear();
    if (lossy) *lossy = false;
    std::string utf8;
    if (!WideToUtf8(wide, utf8)) return false;
    return Utf8ToAnsi(utf8, out, lossy);
}

std::string AnsiPathToNative(std::string_view ansiPath) {
    std::string out;
    if (IsAscii(ansiPath)) {
        out.assign(ansiPath);
        return out;
    }
    LockedAnsiConverter locked;
    Converter& conv = *locked;
    if (!conv.ok()) return std::string(ansiPath);
    std::string_view rest = ansiPath;
    while (!rest.empty()) {
        size_t consumed = 0;
        Converter::Status st = conv.Run(rest, out, consumed);
        if (st == Converter::Status::kDone) break;
        rest.remove_prefix(consumed);
        out += rest.front();  // not CP932: keep the byte as it is
        rest.remove_prefix(1);
    }
    return out;
}

char LastAnsiSingleByte(std::string_view ansi) {
    char last = 0;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        if (IsAnsiLeadByte(static_cast<unsigned char>(ansi[i])) && i + 1 < ansi.size()) {
            ++i;
            last = 0;
        } else {
            last = ansi[i];
        }
    }
    return last;
}

}  // namespace platform
