// The example jobs of examples/ run as a print shop runs them: the
// command-line host orlath-run lays a definition and its data out into page
// files through liborlath.so and converts every listed page to EPS through
// libvostrel.so (--eps). Ghostscript is the oracle of each EPS: it must
// run without a PostScript error, draw inside the EPS's bounding box, and
// give the page's text back (ps2pdf, then pdftotext with the converter's
// Japanese CID fonts mapped to the installed IPA faces).
#pragma once

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/cid_font_map.h"
#include "support/run_program.h"
#include "support/text_fonts.h"

namespace jobtest {

namespace fs = std::filesystem;
using testprog::ProgramRun;
using testprog::CidFontMap;
using testprog::RunProgram;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    if (!p.parent_path().empty()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The build folder: orlath-run, the libraries and the converter's macro
// files lie there, one folder above the test program.
inline fs::path BuildFolder() {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return fs::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path();
}

// The folder of an example job ("namelist", "address", "listing").
inline fs::path ExampleFolder(const std::string& job) {
    return fs::path(ORLATH_SOURCE_DIR) / "examples" / job;
}

// The non-empty lines of a text file, CR dropped.
inline std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The fields of a CSV line without quotes (the examples' data files).
inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// The files of a folder with an extension, in name order.
inline std::vector<fs::path> FilesWithExtension(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The names of files without their extensions.
inline std::set<std::string> Stems(const std::vector<fs::path>& files) {
    std::set<std::string> stems;
    for (const fs::path& f : files) stems.insert(f.stem().string());
    return stems;
}

// A fresh scratch folder for each test, removed after it
// (JOB_TEST_KEEP=1 keeps it for a look).
class JobFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "job-test-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        m_dir = tmpl;
    }
    void TearDown() override {
        if (std::getenv("JOB_TEST_KEEP")) std::fprintf(stderr, "kept %s\n", m_dir.c_str());
        else fs::remove_all(m_dir);
    }
    fs::path Path(const std::string& name) const { return m_dir / name; }
    // A file in the folder holding testprog::CidFontMap().
    fs::path CidFontMapFile() const {
        const fs::path file = Path("cidfmap");
        if (!fs::exists(file)) WriteFile(file, CidFontMap());
        return file;
    }

    fs::path m_dir;
};

// One run of orlath-run with the EPS step.
struct JobRun {
    ProgramRun host;                 // exit status, standard output and error
    fs::path out;                    // page files and logs
    fs::path eps;                    // EPS files and the output-name list
    std::vector<std::string> pages;  // the listed page names, in order

    fs::path PageFile(const std::string& page) const { return out / (page + ".utf"); }
    fs::path EpsFile(const std::string& page) const { return eps / (page + ".eps"); }
    // The EPS files of the listed pages, in list order.
    std::vector<fs::path> EpsFiles() const {
        std::vector<fs::path> files;
        for (const std::string& page : pages) files.push_back(EpsFile(page));
        return files;
    }
};

// orlath-run --out DIR/JOB --eps DIR/JOB/eps --folders ",,,<example>/,,<example>/"
// [extra...] DEFINITION DATA: the example's folder is the table folder
// (its fonts.tbl) and the jidori folder, as run-sample.sh runs it.
inline JobRun RunJob(const fs::path& dir, const std::string& job, const fs::path& definition,
                     const fs::path& data, const std::vector<std::string>& extra = {}) {
    JobRun run;
    run.out = dir / job;
    run.eps = run.out / "eps";
    std::vector<std::string> args = {(BuildFolder() / "orlath-run").string(),
                                     "--out", run.out.string(),
                                     "--eps", run.eps.string(),
                                     "--folders", ",,," + ExampleFolder(job).string() + "/,," + ExampleFolder(job).string() + "/"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(definition.string());
    args.push_back(data.string());
    run.host = RunProgram(args);
    run.pages = Lines(run.eps / "pages.lst");
    return run;
}

// A definition of one text a page, each page named by its record (OUTITEM):
// records "name,BODY,text". header: HEADER lines (ERRMODE, ...); fontTable:
// the FONTTBL file; page: PAGEDEF lines (OUTPATH, ...).
inline std::string NamedPagesDefinition(const std::string& header, const std::string& fontTable,
                                        const std::string& page = "") {
    return "<HEADER\n" + header + "POSUNIT=M\n>\n<PITCH\nFONTTBL=" + fontTable + "\n>\n" +
           "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"3)\n<OUTITEM\nREFNAME=NAME\n>\n<DEFITEM\nREFNAME=KIND\n>\n"
           "ITEM=NAME,KIND,A\n>\n"
           "<STYLEDEF\nNAME=S_H\nFONT=1\nCSIZE=6\nMAXLNO=1\n>\n"
           "<ITEMDEF\nNAME=T_HEAD\nTYPE=STANDARD\nSTYLEREF=S_H\nSIZE=100,8\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
           "<BLOCKDEF\nNAME=BODY\nSIZE=150,70\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\nITEMSET=A,T_HEAD\n>\n"
           "<PAGEDEF\nSIZE=210,297\n" + page + "OUTFILE=N%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=10,L,P,L\n"
           "YPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,70,N\nBLOCK=BODY,1\n>\n>\n";
}

// Ghostscript, poppler and the IPA fonts must be installed for the checks
// below.
inline void ExpectOracles() {
    ASSERT_EQ(0, RunProgram({"gs", "--version"}).exitCode) << "Ghostscript (gs) is needed";
    ASSERT_EQ(0, RunProgram({"pdftotext", "-v"}).exitCode) << "pdftotext (poppler-utils) is needed";
    ASSERT_TRUE(fs::exists(testprog::kIpaMincho)) << "IPA Mincho (fonts-ipafont-mincho) is needed";
    ASSERT_TRUE(fs::exists(testprog::kIpaGothic)) << "IPA Gothic (fonts-ipafont-gothic) is needed";
}

inline bool HasPostScriptError(const std::string& output) {
    return output.find("Error") != std::string::npos || output.find("Unrecoverable") != std::string::npos;
}

struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

// The boxes of the lines of text that start with key, in order.
inline std::vector<Box> BoxesAfter(const std::string& text, const std::string& key) {
    std::vector<Box> boxes;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
        std::istringstream in(text.substr(at + key.size(), 200));
        Box b;
        if (in >> b.llx >> b.lly >> b.urx >> b.ury) boxes.push_back(b);
    }
    return boxes;
}

// Ghostscript over EPS files in one run (the fonts are loaded once): the
// PostScript must run without an error, and its bbox device gives, for
// each file in order, the box of what the page draws.
inline ProgramRun GhostscriptBoxes(const std::vector<fs::path>& eps, const fs::path& cidfmap) {
    std::vector<std::string> args = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox",
                                     "-sCIDFMAP=" + cidfmap.string()};
    for (const fs::path& e : eps) args.push_back(e.string());
    return RunProgram(args);
}

// A test of one example job, run once in its SetUp with the oracles at
// hand: the records of its data file, one a line, and the run.
class ExampleJob : public JobFolder {
protected:
    void RunExample(const std::string& job, const std::string& definition, const std::string& data) {
        ExpectOracles();
        if (::testing::Test::HasFatalFailure()) return;
        const fs::path example = ExampleFolder(job);
        m_records = Lines(example / data);
        m_run = RunJob(m_dir, job, example / definition, example / data);
        ASSERT_EQ(0, m_run.host.exitCode) << m_run.host.output;
        ASSERT_FALSE(m_run.pages.empty()) << m_run.host.output;
    }

    std::vector<std::string> m_records;
    JobRun m_run;
};

// Checks that each EPS renders without a PostScript error and that all it
// draws lies inside its %%BoundingBox (to a point of rounding).
// cidfmap is a file holding testprog::CidFontMap().
inline void ExpectEachDrawsInsideItsBox(const std::vector<fs::path>& eps, const fs::path& cidfmap) {
    const ProgramRun run = GhostscriptBoxes(eps, cidfmap);
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_FALSE(HasPostScriptError(run.output)) << run.output;
    const std::vector<Box> drawn = BoxesAfter(run.output, "%%HiResBoundingBox:");
    ASSERT_EQ(eps.size(), drawn.size()) << run.output;  // one page each
    for (std::size_t i = 0; i < eps.size(); ++i) {
        SCOPED_TRACE(eps[i].filename().string());
        const std::vector<Box> header = BoxesAfter(ReadFile(eps[i]), "%%BoundingBox:");
        ASSERT_FALSE(header.empty()) << "no %%BoundingBox";
        const Box& h = header[0];
        const Box& d = drawn[i];
        EXPECT_GE(d.llx, h.llx - 1.0);
        EXPECT_GE(d.lly, h.lly - 1.0);
        EXPECT_LE(d.urx, h.urx + 1.0);
        EXPECT_LE(d.ury, h.ury + 1.0);
        EXPECT_LT(d.llx, d.urx);  // the page draws something
        EXPECT_LT(d.lly, d.ury);
    }
}

// Every text of each listed page is drawn in its EPS in the converter's
// font for its font number and direction (1 Mincho, 2 Gothic, "-V" for
// vertical text), in the page's order; the pages hold the fonts given.
inline void ExpectTextsInTheirFonts(const JobRun& run, const std::vector<std::string>& held) {
    std::set<std::string> seen;
    for (const std::string& page : run.pages) {
        SCOPED_TRACE(page);
        const std::vector<std::string> fonts = testfonts::PageTextFonts(ReadFile(run.PageFile(page)));
        EXPECT_EQ(fonts, testfonts::EpsTextFonts(ReadFile(run.EpsFile(page))));
        seen.insert(fonts.begin(), fonts.end());
    }
    EXPECT_EQ(std::set<std::string>(held.begin(), held.end()), seen);
}

// text without blanks, line ends, form feeds and ideographic spaces.
inline std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t') continue;
        if (text.compare(i, 3, "\xE3\x80\x80") == 0) {  // U+3000
            i += 2;
            continue;
        }
        out += c;
    }
    return out;
}

// Ghostscript writes one PDF of the EPS files, a page each, without a
// PostScript error. cidfmap is a file holding testprog::CidFontMap().
inline void WritePdf(const std::vector<fs::path>& eps, const fs::path& cidfmap, const fs::path& pdf) {
    std::vector<std::string> args = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                     "-sCIDFMAP=" + cidfmap.string(), "-dEPSCrop",
                                     "-sOutputFile=" + pdf.string()};
    for (const fs::path& e : eps) args.push_back(e.string());
    const ProgramRun toPdf = RunProgram(args);
    EXPECT_EQ(0, toPdf.exitCode) << toPdf.output;
    EXPECT_FALSE(HasPostScriptError(toPdf.output)) << toPdf.output;
}

// A word of a PDF page as pdftotext finds it, its box in millimetres from
// the page's lower-left corner.
struct Word {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The words of the first page of a PDF of an EPS file whose bounding box
// starts at the page's origin (pdftotext -bbox), in content order.
inline std::vector<Word> WordsOfPdf(const fs::path& pdf) {
    const ProgramRun run = RunProgram({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), "-"});
    EXPECT_EQ(0, run.exitCode) << run.output;
    const double mm = 25.4 / 72;
    double height = 0;
    const std::size_t page = run.output.find("<page width=");
    if (page != std::string::npos) {
        const std::size_t h = run.output.find("height=\"", page);
        if (h != std::string::npos) height = std::atof(run.output.c_str() + h + 8);
    }
    std::vector<Word> words;
    auto attr = [](const std::string& tag, const char* name) {
        const std::size_t at = tag.find(std::string(name) + "=\"");
        return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + std::strlen(name) + 2);
    };
    for (std::size_t at = run.output.find("<word "); at != std::string::npos; at = run.output.find("<word ", at + 1)) {
        const std::size_t close = run.output.find('>', at), end = run.output.find("</word>", at);
        if (close == std::string::npos || end == std::string::npos) break;
        const std::string tag = run.output.substr(at, close - at);
        Word w;
        w.text = run.output.substr(close + 1, end - close - 1);
        // pdftotext counts y down from the top of the page.
        w.x0 = attr(tag, "xMin") * mm;
        w.x1 = attr(tag, "xMax") * mm;
        w.y0 = (height - attr(tag, "yMax")) * mm;
        w.y1 = (height - attr(tag, "yMin")) * mm;
        words.push_back(w);
    }
    return words;
}

// The text of each EPS in the order its page draws it, without blanks:
// Ghostscript writes one PDF of them, a page each (pdf names it), and
// pdftotext reads it back in content order (-raw), its pages apart.
// cidfmap is a file holding testprog::CidFontMap().
inline std::vector<std::string> TextOfEachEps(const std::vector<fs::path>& eps, const fs::path& cidfmap,
                                              const fs::path& pdf) {
    WritePdf(eps, cidfmap, pdf);
    const ProgramRun back = RunProgram({"pdftotext", "-raw", "-enc", "UTF-8", pdf.string(), "-"});
    EXPECT_EQ(0, back.exitCode) << back.output;
    // pdftotext ends every page with a form feed.
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t ff = back.output.find('\f'); ff != std::string::npos; ff = back.output.find('\f', start)) {
        pages.push_back(WithoutBlanks(back.output.substr(start, ff - start)));
        start = ff + 1;
    }
    EXPECT_EQ(eps.size(), pages.size()) << "pages in the PDF";
    pages.resize(eps.size());
    return pages;
}

}  // namespace jobtest
