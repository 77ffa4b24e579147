// Page-file text run through the converter's reader and body writer, as
// the conversion runs them, for tests that compare the body written or the
// reader's states line by line.
#pragma once

#include <functional>
#include <string>

#include "attributes.h"
#include "body_writer.h"
#include "eps_file.h"
#include "vostrel_test_env.h"

namespace vostreltest {

// Lines separated by "\n" with CR LF line ends, as the engine writes them.
inline std::string PageText(const std::string& lines) {
    std::string out;
    for (char c : lines) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

inline std::string WithLf(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Reads the page file bytes with a reader (in the current folder) and
// writes every record into a body; beforeWrite (when given) sees each
// record as the reader made it, before the writer takes it. The body's
// text with LF line ends.
inline std::string BodyOfPage(const std::string& pageBytes, CEpsBodyWriter& writer,
                              const std::function<void(CAttriButes&, const std::string&)>& beforeWrite = nullptr) {
    WriteFile("page.utf", pageBytes);
    CAttrTables tables;
    CAttriButes reader(4096);
    reader.CreateRecord();
    reader.SetTables(&tables);
    CEpsFile body(4096);
    EXPECT_NE(0, reader.Open("page.utf"));
    EXPECT_NE(0, body.Open("body.tmp"));
    writer.StartPage();
    std::string line;
    while (reader.ReadRecord(line)) {
        if (beforeWrite) beforeWrite(reader, line);
        EXPECT_EQ(0, writer.WriteRecord(reader, body)) << line;
    }
    writer.EndPage(body);
    body.Flush();
    body.Close();
    reader.Close();
    reader.Reset();
    return WithLf(ReadFile("body.tmp"));
}

inline std::string BodyOf(const std::string& lines) {
    CEpsBodyWriter writer;
    return BodyOfPage(PageText(lines), writer);
}

}  // namespace vostreltest
