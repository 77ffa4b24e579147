// The converter's placed art over any file: the first byte chooses the
// image line (kind IN, IF or IP, placement size, explicit scales), the rest
// is the placed file. ScanEpsHeader scans it, then the image line is read
// and placed through WritePlacedEps or MergePlacedArt into a scratch body;
// a merge takes only Illustrator art and places any other file whole.
#include <cstdint>
#include <string>

#include "attributes.h"
#include "body_writer.h"
#include "eps_file.h"
#include "fuzz_input.h"
#include "placed_art.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t choice = in.Byte();
    const std::string_view art = in.Rest();
    const std::string artPath = fuzz::ScratchPath("art.eps");
    fuzz::WriteFile(artPath, art);

    // The head scan keeps inside the file.
    bool postScript = false;
    bool illustrator = false;
    {
        platform::File file;
        FUZZ_CHECK(file.Open(artPath, platform::File::kModeRead));
        EpsScan scan;
        const int cls = ScanEpsHeader(file, scan);
        FUZZ_CHECK(cls == EpsScan::kDosEps || cls == EpsScan::kPlainFile);
        FUZZ_CHECK(scan.start >= 0 && scan.start <= scan.end);
        FUZZ_CHECK(scan.end <= static_cast<std::int64_t>(art.size()));
        FUZZ_CHECK(scan.bbox.find_first_of("\r\n") == std::string::npos);
        postScript = scan.postScript;
        illustrator = scan.illustrator;
    }

    static const char* const kinds[] = {"IN", "IF", "IP", "IP"};
    static const char* const sizes[] = {"50.8,25.4", "0,25.4", "10,10", "-5,7"};
    static const char* const scales[] = {"1 1", "0.5 0", "0 0", "2 -1"};
    const std::string page = fuzz::ScratchPath("page.utf");
    fuzz::WriteFile(page, std::string(kinds[choice & 3]) + " 10,20 \"" + artPath + "\" " +
                              ((choice & 64) ? "EPS " : "AI ") + sizes[(choice >> 2) & 3] + " BL " +
                              scales[(choice >> 4) & 3] + "\r\n");
    CAttrTables tables;
    CAttriButes reader(4096);
    reader.CreateRecord();
    reader.SetTables(&tables);
    const std::string bodyPath = fuzz::ScratchPath("body.tmp");
    CEpsFile body(4096);
    FUZZ_CHECK(body.Open(bodyPath.c_str()) != 0);
    FUZZ_CHECK(reader.Open(page.c_str()) != 0);
    std::string line;
    FUZZ_CHECK(reader.ReadRecord(line) == 1);
    CEpsBodyState state;
    const bool merge = reader.GetImageKind() == 2;
    const int result = merge ? MergePlacedArt(reader, body, state) : WritePlacedEps(reader, body);
    body.Flush();
    body.Close();
    reader.Close();
    const std::string out = ReadAll(bodyPath);
    // A file without a PostScript head is no art: nothing of it is placed.
    if (!postScript) {
        FUZZ_CHECK(result == 1);
        FUZZ_CHECK(out.empty());
        return 0;
    }
    FUZZ_CHECK(result == 0);
    // Only Illustrator art is merged; any other file placed for merging is
    // copied in whole as a placed EPS is.
    const bool merged = merge && illustrator;
    FUZZ_CHECK(!merged || state.m_nForcedTextState == 1);
    if (!merged) {
        // The block: matrix and four numbers, the name, the file or its
        // reference, and the end.
        FUZZ_CHECK(out.rfind("[", 0) == 0);
        FUZZ_CHECK(out.ends_with("\r\n~\r\n"));
        const std::string matrix = out.substr(0, out.find(']'));
        FUZZ_CHECK(matrix.find_first_not_of("[0123456789.- ") == std::string::npos);
        const std::size_t nameLine = out.find("\r\n(") + 2;
        FUZZ_CHECK(out.compare(nameLine, artPath.size() + 3, "(" + artPath + ")`") == 0);
        // The copy is never longer than the file; the matrix and box
        // numbers are finite.
        FUZZ_CHECK(out.size() <= art.size() + artPath.size() * 3 + 6000);
    }
    return 0;
}
