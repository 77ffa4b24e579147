// The debug log of the font functions, "pitch_u.log" in the current folder.
// Writes are collected in memory and appended to the file in blocks (at the
// end of every run, when a block is full, once a second and at unload), so
// that logging every measured character does not open the file each time;
// the file is bounded at two files as every append log of the engine is
// (control/append_log.h).
#pragma once

#include <string>
#include <string_view>

// Appends text; when stamped, the local date and time go before it and CRLF
// after it.
void WritePitchLog(std::string_view text, int stamped);

// "WritePitch() \t code=%x, pitch=%.4f, fontno=%s, fontname=%s", stamped.
void WritePitch(unsigned char code, const char* fontNo, double pitch, const char* fontName);

// printf-style stamped or plain write (conversions %s %d %x %c %f with
// flags '0', width and precision).
void WritePitchLogF(int stamped, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends the formatted text to out, formatted as the log lines are.
void AppendLogF(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends v in fixed notation with precision digits, as "%.Nf" does.
void AppendFixed(std::string& out, double v, int precision);

// One log line built in place, for the lines written for every measured
// text: the stamp goes first, CRLF at the end of the line's life.
class PitchLogLine {
public:
    PitchLogLine();
    ~PitchLogLine();
    PitchLogLine(const PitchLogLine&) = delete;
    PitchLogLine& operator=(const PitchLogLine&) = delete;

    PitchLogLine& operator<<(std::string_view text);
    PitchLogLine& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
    PitchLogLine& operator<<(int v);
    PitchLogLine& Fixed(double v, int precision);

private:
    std::string& out_;
};

// Appends what is collected to the file. Best effort: nothing is reported
// when the file cannot be opened.
void FlushPitchLog();
