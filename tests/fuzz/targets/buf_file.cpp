// Buffered text file: line reading with every buffer size and line limit,
// reading into a caller's buffer, seeking, and writing the lines back.
// Three bytes give the buffer size, the line limit and a seek position; the
// rest is the file.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "pagefile/buf_file_vusk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int bufSize = 1 + in.Byte() % 64;
    const int maxLine = in.Byte() % 40;
    const int seekTo = in.Byte();
    const std::string_view text = in.Rest();
    const std::string path = fuzz::ScratchPath("buf_file.txt");
    fuzz::WriteFile(path, text);

    CBufFileVusk file(bufSize);
    FUZZ_CHECK(file.OpenRead(path.c_str()));
    file.SetMaxLine(maxLine);
    std::string line;
    std::vector<std::string> lines;
    std::size_t bytes = 0;
    while (file.ReadLine(line) == 0) {
        bytes += line.size();
        FUZZ_CHECK(bytes <= text.size());
        // Every line takes at least one byte -- except with a limit of 1,
        // where a block refill is a step of its own and stops the line empty.
        if (maxLine != 1) FUZZ_CHECK(lines.size() <= text.size());
        else FUZZ_CHECK(lines.size() <= 2 * text.size() + 1);
        if (maxLine > 1) FUZZ_CHECK(line.size() <= static_cast<std::size_t>(maxLine - 1));
        FUZZ_CHECK(file.GetPos() >= 0 && static_cast<std::size_t>(file.GetPos()) <= text.size());
        lines.push_back(line);
    }
    FUZZ_CHECK(file.ReadLine(line) == 2);

    // Whole lines, and the same lines stored only up to a bound: each is
    // the start of its whole line, marked when it lost bytes.
    file.Rewind();
    std::vector<std::string> whole;
    while (file.ReadLine(line) == 0) whole.push_back(line);
    file.Rewind();
    const std::size_t bound = static_cast<std::size_t>(maxLine);
    std::size_t n = 0;
    bool cut = false;
    while (file.ReadLineBounded(line, bound, &cut) == 0) {
        FUZZ_CHECK(n < whole.size());
        FUZZ_CHECK(line == whole[n].substr(0, bound));
        FUZZ_CHECK(cut == (whole[n].size() > bound));
        ++n;
    }
    FUZZ_CHECK(n == whole.size());

    // The same file into a small caller's buffer.
    file.Rewind();
    char small[8];
    int guard = 0;
    while (file.ReadLine(small, static_cast<int>(sizeof small)) == 0) {
        FUZZ_CHECK(std::string(small).size() < sizeof small);
        FUZZ_CHECK(static_cast<std::size_t>(++guard) <= 2 * text.size() + 2);
    }

    if (static_cast<std::size_t>(seekTo) <= text.size()) {
        file.SeekTo(seekTo);
        guard = 0;
        while (file.ReadLine(line) == 0) FUZZ_CHECK(static_cast<std::size_t>(++guard) <= 2 * text.size() + 2);
    }
    file.Close();

    // Written back, the lines are the text with CR LF line ends.
    const std::string outPath = fuzz::ScratchPath("buf_file.out");
    CBufFileVusk out(bufSize);
    FUZZ_CHECK(out.OpenWrite(outPath.c_str()));
    std::string expected;
    for (const std::string& l : lines) {
        FUZZ_CHECK(out.WriteLine(std::string_view(l)) == 0);
        expected += l + "\r\n";
    }
    FUZZ_CHECK(out.WriteString(text) == 0);
    expected += text;
    FUZZ_CHECK(out.Flush() == 0);
    out.Close();
    FUZZ_CHECK(fuzz::ReadFile(outPath) == expected);

    CBufFileVusk str;
    str.SetStrMode(1);
    for (const std::string& l : lines) str.WriteLine(std::string_view(l));
    str.WriteString(text);
    str.Flush();
    std::string collected;
    str.GetStr(collected);
    FUZZ_CHECK(collected == expected);
    return 0;
}
