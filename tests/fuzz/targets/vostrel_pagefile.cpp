// The converter's page-file reader and EPS body writer over any bytes: the
// first byte chooses an EPS offset and the table version, the rest is a
// page file, read record by record (ReadRecord) and written into a scratch
// body file (WriteRecord), twice with the same writer, as two files of one
// conversion call.
#include <cstdint>
#include <string>

#include "attributes.h"
#include "body_writer.h"
#include "eps_environment.h"
#include "eps_file.h"
#include "fuzz_input.h"
#include "orlath_font.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the page file's body into body.tmp; the body's bytes.
std::string Body(const std::string& page, CAttriButes& reader, CEpsBodyWriter& writer) {
    const std::string bodyPath = fuzz::ScratchPath("body.tmp");
    CEpsFile body(4096);
    FUZZ_CHECK(body.Open(bodyPath.c_str()) != 0);
    FUZZ_CHECK(reader.Open(page.c_str()) != 0);
    writer.StartPage();
    std::string line;
    while (reader.ReadRecord(line)) {
        // A tag never stays open beyond its line.
        FUZZ_CHECK(!reader.Record().HasKind(kKindOpenTag));
        FUZZ_CHECK(writer.WriteRecord(reader, body) == 0);
    }
    writer.EndPage(body);
    FUZZ_CHECK(writer.State().m_nClipGroup == 0 && writer.State().m_nPolyCount == 0);
    body.Flush();
    body.Close();
    reader.Close();
    reader.Reset();
    return ReadAll(bodyPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t choice = in.Byte();
    g_EpsEnv.SetOffset((choice & 1) ? 12.5 : 0.0, (choice & 2) ? -7.25 : 0.0);
    // A table version sets texts of the user-defined area in their own font.
    SetTableVersion((choice & 4) ? 1 : 0);
    const std::string page = fuzz::ScratchPath("page.utf");
    fuzz::WriteFile(page, in.Rest());

    CAttrTables tables;
    CAttriButes reader(4096);
    reader.CreateRecord();
    reader.SetTables(&tables);
    CEpsBodyWriter writer;
    const std::string first = Body(page, reader, writer);
    // Nothing of one page file reaches the next: the same file gives the
    // same body again.
    FUZZ_CHECK(Body(page, reader, writer) == first);
    // Every line ends with CR LF; graphics states are closed as they open.
    int saved = 0;
    std::size_t pos = 0;
    while (pos < first.size()) {
        std::size_t end = first.find("\r\n", pos);
        FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(first.data() + pos, end - pos);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        if (line == "q") ++saved;
        if (line == "Q") --saved;
        FUZZ_CHECK(saved == 0 || saved == 1);
        pos = end + 2;
    }
    FUZZ_CHECK(saved == 0);
    g_EpsEnv.SetOffset(0, 0);
    return 0;
}
