// The listing job of examples/listing as a host runs it: record data made by
// the example's generator, liborlath.so and libvostrel.so loaded into the
// process (as the command-line host and the job driver load them), the
// definition read from the example's folder, and the page files read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "jobs/listing_libraries.h"
#include "support/run_program.h"

namespace listingjob {

namespace fs = std::filesystem;

// A folder as the libraries take folders: with a trailing separator.
inline std::string FolderText(const fs::path& p) { return p.string() + "/"; }

inline fs::path ExampleFolder() { return fs::path(ORLATH_SOURCE_DIR) / "examples" / "listing"; }

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One line of the generator's data.
struct Record {
    std::string no, pref, sei, mei, kana, zip, addr, amount;
};

// Writes count records of the example's generator to csv; "" when it ran,
// else what went wrong.
inline std::string MakeData(int count, const fs::path& csv) {
    testprog::ProgramRun run =
        testprog::RunProgram({"python3", (ExampleFolder() / "make_data.py").string(), std::to_string(count)});
    if (run.exitCode != 0) return "make_data.py failed: " + run.output;
    std::ofstream(csv, std::ios::binary) << run.output;
    return "";
}

inline std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

inline std::vector<Record> ReadRecords(const fs::path& csv) {
    std::vector<Record> records;
    std::istringstream in(ReadText(csv));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = SplitFields(line);
        if (f.size() != 8) continue;
        records.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    }
    return records;
}

inline void WriteRecords(const fs::path& csv, const std::vector<Record>& records) {
    std::string out;
    for (const Record& r : records)
        out += r.no + "," + r.pref + "," + r.sei + "," + r.mei + "," + r.kana + "," + r.zip + "," + r.addr + "," +
               r.amount + "\n";
    std::ofstream(csv, std::ios::binary) << out;
}

// The two libraries, loaded once for the process; LibsError tells why they
// are not.
inline Libraries& Libs() {
    static Libraries libs;
    return libs;
}
inline const std::string& LibsError() {
    static const std::string error = Libs().Load();
    return error;
}

// Runs the listing definition def on csv with the current folder as the
// output folder, as `orlath-run --folders ",,,,,examples/listing/"` does:
// OrlathMain4's result.
inline int RunListing(const fs::path& csv, const fs::path& def = ExampleFolder() / "listing.def") {
    Libraries& l = Libs();
    const std::string folder = FolderText(ExampleFolder());
    l.setFilePath("", "", "", "", "", folder.c_str());
    std::string d = def.string(), data = csv.string(), option;
    return l.orlathMain4(d.data(), data.data(), option.data(), 0, nullptr, "", "");
}

// The page files of folder, in page order.
inline std::vector<fs::path> PageFiles(const fs::path& folder) {
    std::vector<fs::path> pages;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".utf") pages.push_back(e.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The texts of the text lines of a page file ("T x,y text"), in order.
inline std::vector<std::string> PageTexts(const fs::path& page) {
    std::vector<std::string> texts;
    const std::string bytes = ReadText(page);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        if (bytes.compare(pos, 2, "T ") == 0) {
            const std::size_t text = bytes.find(' ', pos + 2);
            if (text != std::string::npos && text < end) texts.push_back(bytes.substr(text + 1, end - text - 1));
        }
        pos = end + 2;
    }
    return texts;
}

// The amount (digits, no leading zeros) as the money item of the listing
// sets it: "￥", the ten-thousands with "万", the thousands digit with
// "千", the hundreds digit with "百", the last two digits, "円"; a part
// that is zero is left out.
inline std::string MoneyText(const std::string& digits) {
    const long long n = std::stoll(digits);
    std::string out = "￥";
    if (n / 10000) out += std::to_string(n / 10000) + "万";
    if (n / 1000 % 10) out += std::to_string(n / 1000 % 10) + "千";
    if (n / 100 % 10) out += std::to_string(n / 100 % 10) + "百";
    if (n % 100 || n == 0) out += std::to_string(n % 100);
    return out + "円";
}

// The characters of the listing's kinsoku settings that must not begin
// (key "H") or end (key "T") a line.
inline std::vector<std::string> KinsokuChars(const std::string& key) {
    std::vector<std::string> chars;
    std::istringstream in(ReadText(ExampleFolder() / "kinsoku.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
        for (std::size_t i = key.size() + 1; i < line.size();) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            chars.push_back(line.substr(i, n));
            i += n;
        }
    }
    return chars;
}

inline bool StartsWithAny(const std::string& text, const std::vector<std::string>& chars) {
    for (const std::string& c : chars)
        if (text.compare(0, c.size(), c) == 0) return true;
    return false;
}

inline bool EndsWithAny(const std::string& text, const std::vector<std::string>& chars) {
    for (const std::string& c : chars)
        if (text.size() >= c.size() && text.compare(text.size() - c.size(), c.size(), c) == 0) return true;
    return false;
}

constexpr int kBoxesPerPage = 24;

// Whether the heading item prints for each record placed: at the first
// record and whenever the prefecture changes from the record placed before.
inline std::vector<bool> Headings(const std::vector<Record>& data) {
    std::vector<bool> printed;
    std::string previous;
    for (const Record& r : data) {
        printed.push_back(r.pref != previous);
        previous = r.pref;
    }
    return printed;
}

// What the page files of a listing run hold, walked against the records
// that should be on them, in order, 24 to a page: each box's record
// number, the heading where it prints, the reading, the name, the address
// lines, the amount and the postal code; after the boxes the page number
// and the running head (the prefecture of the page's last record).
struct PageWalk {
    int pages = 0;
    int recordNumbers = 0;   // texts of the form of a record number
    int addressLines = 0;
    int twoLineAddresses = 0;
    std::vector<std::string> problems;  // the first few

    void Problem(const std::string& text) {
        if (problems.size() < 20) problems.push_back(text);
    }
};

// placed: the records expected on the pages (data order, failed ones left
// out), with whether their heading prints.
inline PageWalk WalkPages(const std::vector<fs::path>& pageFiles, const std::vector<Record>& placed,
                          const std::vector<bool>& heading) {
    PageWalk walk;
    const std::vector<std::string> lineHead = KinsokuChars("H"), lineEnd = KinsokuChars("T");
    const std::size_t width = placed.empty() ? 5 : placed.front().no.size();
    std::size_t next = 0;
    for (const fs::path& file : pageFiles) {
        const std::string page = file.filename().string();
        const std::vector<std::string> texts = PageTexts(file);
        for (const std::string& t : texts)
            if (t.size() == width && t.find_first_not_of("0123456789") == std::string::npos) ++walk.recordNumbers;
        std::size_t at = 0;
        auto expect = [&](const std::string& want, const std::string& what) {
            if (at < texts.size() && texts[at] == want) {
                ++at;
                return true;
            }
            walk.Problem(page + ": " + what + " \"" + want + "\", found \"" +
                         (at < texts.size() ? texts[at] : std::string("(end)")) + "\"");
            return false;
        };
        const std::size_t first = next;
        for (int box = 0; box < kBoxesPerPage && next < placed.size(); ++box, ++next) {
            const Record& r = placed[next];
            const std::string rec = "record " + r.no + ": ";
            if (!expect(r.no, rec + "number")) return walk;
            if (heading[next] && !expect(r.pref, rec + "heading")) return walk;
            if (!expect(r.kana, rec + "reading") || !expect(r.sei + "　" + r.mei, rec + "name")) return walk;
            const std::string money = MoneyText(r.amount);
            std::vector<std::string> lines;
            while (at < texts.size() && texts[at] != money) lines.push_back(texts[at++]);
            std::string joined;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                joined += lines[i];
                // Kinsoku: no forbidden character at the start of a line
                // that continues the address, none at the end of a line
                // that another follows.
                if (i > 0 && StartsWithAny(lines[i], lineHead))
                    walk.Problem(page + ": " + rec + "address line starts with a line-head character: " + lines[i]);
                if (i + 1 < lines.size() && EndsWithAny(lines[i], lineEnd))
                    walk.Problem(page + ": " + rec + "address line ends with a line-end character: " + lines[i]);
            }
            walk.addressLines += static_cast<int>(lines.size());
            walk.twoLineAddresses += lines.size() == 2;
            if (joined != r.addr || lines.empty() || lines.size() > 2)
                walk.Problem(page + ": " + rec + "address in " + std::to_string(lines.size()) + " lines \"" +
                             joined + "\"");
            if (!expect(money, rec + "amount") || !expect("〒", rec + "postal mark") ||
                !expect(r.zip, rec + "postal code"))
                return walk;
        }
        ++walk.pages;
        if (next == first) walk.Problem(page + ": a page without records");
        if (!expect("- " + std::to_string(walk.pages) + " -", "page number")) return walk;
        if (next > first && !expect(placed[next - 1].pref, "running head")) return walk;
        if (at != texts.size()) walk.Problem(page + ": more text after the running head: " + texts[at]);
    }
    if (next != placed.size())
        walk.Problem(std::to_string(placed.size() - next) + " records not on the pages, from record " +
                     placed[next].no);
    return walk;
}

// A fresh folder that is the current folder while a test runs (the runs
// write their page files and logs there); the libraries must load.
class ListingFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ("", LibsError());
        m_old = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "orlath-listing-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        m_dir = tmpl;
        fs::current_path(m_dir);
    }
    void TearDown() override {
        fs::current_path(m_old);
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }
    fs::path Path(const std::string& name) const { return m_dir / name; }

    fs::path m_dir;
    fs::path m_old;
};

}  // namespace listingjob
