// Placed Illustrator art merged into the page (image kind 2).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "attributes.h"
#include "body_writer.h"
#include "eps_file.h"
#include "eps_number.h"
#include "placed_art.h"

namespace {

constexpr std::size_t kSearchBlock = 64 * 1024;

// Gradients that the document's setup always defines.
bool IsBuiltInGradient(std::string_view name) {
    return name == "(Black & White)" || name == "(Red & Yellow)" || name == "(Yellow & Blue Radial)";
}

std::string_view SkipBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The Illustrator file read line by line from the start of its PostScript
// up to the end found when its head was read, so that a DOS EPS preview is
// never read as art and a file that grows while it is read (the body being
// written, named as its own art) still ends.
class ArtLines {
public:
    // The file is positioned at the start of the PostScript.
    ArtLines(CBufFile& file, const EpsScan& scan) : m_File(file), m_nEnd(scan.end) {}
    // The next line; false at the end, and after a read error, which ends
    // the art where it is.
    bool Next(std::string& line) {
        const std::int64_t at = m_File.GetPos();
        if (at >= m_nEnd) return false;
        try {
            // A line longer than any line of placed art ends the art: it is
            // not held (the engine reads placed EPS files within the same
            // bound).
            std::string_view view;
            const int result = m_File.ReadLineView(view, CBufFile::kSettingsLineBound);
            if (result == CBufFile::kLineTooLong) m_nEnd = 0;
            if (result != 0) return false;
            line.assign(view);
        } catch (const platform::FileException&) {
            m_nEnd = 0;
            return false;
        }
        if (at + static_cast<std::int64_t>(line.size()) > m_nEnd) line.resize(static_cast<std::size_t>(m_nEnd - at));
        return true;
    }

private:
    CBufFile& m_File;
    std::int64_t m_nEnd;
};

// The setup of the art, up to "%%EndSetup": its fonts go to the part-font
// table, its gradients (each once) to the gradient table.
void ReadSetup(ArtLines& lines, CAttriButes& reader, std::vector<std::string>& fields) {
    CAttrTables* tables = reader.GetTables();
    std::string line;
    while (lines.Next(line)) {
        if (line == "%%EndSetup") return;
        if (line.starts_with("%%IncludeFont:")) {
            if (SplitAiFields(line, fields, ' ') >= 2 && !fields[1].empty()) reader.FindPartsFont("_" + fields[1]);
            continue;
        }
        constexpr std::string_view kBegin = "%AI5_BeginGradient:";
        if (!line.starts_with(kBegin) || !tables) continue;
        const std::string name(SkipBlanks(std::string_view(line).substr(kBegin.size())));
        if (IsBuiltInGradient(name) || tables->m_Gradient.Find(name)) continue;
        auto* gradient = static_cast<CGradient*>(tables->m_Gradient.AddEntry());
        gradient->SetName(name);
        gradient->ClearText();
        gradient->AddLine(line);
        while (!line.starts_with("%AI5_EndGradient") && lines.Next(line)) gradient->AddLine(line);
    }
}

// A field that is a number as a whole.
bool FieldNumber(const std::string& field, double& v) {
    std::string_view s = field;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    if (negative) v = -v;
    return true;
}

// Fields first .. first + 2 * count - 1 as points mapped into the page,
// each "%.4f" and a blank; false when a field is no number or does not map
// to a finite one.
bool MappedPoints(const std::vector<std::string>& fields, int first, int count, const Placement& p,
                  std::string& out) {
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        if (!FieldNumber(fields[static_cast<std::size_t>(first + 2 * i)], x) ||
            !FieldNumber(fields[static_cast<std::size_t>(first + 2 * i + 1)], y))
            return false;
        x = p.MapX(x);
        y = p.MapY(y);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        out += FixedDecimals(x, 4);
        out += ' ';
        out += FixedDecimals(y, 4);
        out += ' ';
    }
    return true;
}

// A path operator with its points mapped into the page; the line as it
// stands when it is no such operator or has another number of operands.
std::string MapPathLine(const std::string& line, const std::vector<std::string>& fields, int count,
                        const Placement& p) {
    const char op = fields[static_cast<std::size_t>(count - 1)][0];
    int points = 0;
    switch (op) {
        case 'C': case 'c': points = 3; break;
        case 'L': case 'l': case 'm': points = 1; break;
        case 'V': case 'v': case 'Y': case 'y': points = 2; break;
        default: return line;
    }
    if (count != 2 * points + 1) return line;
    std::string out;
    if (!MappedPoints(fields, 0, points, p, out)) return line;
    out += op;
    return out;
}

// A text position "a b c d x y mode Tp": the position mapped, the matrix
// itself kept.
std::string MapTextPosition(const std::string& line, const std::vector<std::string>& fields, int count,
                            const Placement& p) {
    if (count != 8) return line;
    std::string out;
    for (int i = 0; i < 4; ++i) out += fields[static_cast<std::size_t>(i)] + ' ';
    if (!MappedPoints(fields, 4, 1, p, out)) return line;
    out += fields[6] + " Tp";
    return out;
}

}  // namespace

int SplitAiFields(std::string_view line, std::vector<std::string>& fields, char delimiter) {
    std::size_t count = 0;
    auto field = [&]() -> std::string& {
        if (fields.size() <= count) fields.resize(count + 1);
        return fields[count];
    };
    field().clear();
    for (char c : line) {
        if (c == '\t') continue;
        std::string& f = field();
        if (c == ' ' && f.empty()) continue;
        if (c == delimiter) {
            ++count;
            field().clear();
            continue;
        }
        f += c;
    }
    // The field being collected counts unless it is empty.
    if (!field().empty()) ++count;
    return static_cast<int>(count);
}

int HasLayers(platform::File& file, std::int64_t end) {
    constexpr std::string_view kSetupEnd = "%%EndSetup";
    constexpr std::string_view kLayer = "_BeginLayer";
    file.SeekToBegin();
    std::string block(kSearchBlock, '\0');
    // Bytes kept from the block before, so that a word across two blocks
    // is found.
    std::string carry;
    bool afterSetup = false;
    int layers = 0;
    std::int64_t read = 0;
    while (read < end && layers < 2) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(end - read, kSearchBlock));
        const std::size_t n = file.Read(block.data(), want);
        if (n == 0) break;
        read += static_cast<std::int64_t>(n);
        std::string text = carry + block.substr(0, n);
        std::size_t from = 0;
        if (!afterSetup) {
            const std::size_t at = text.find(kSetupEnd);
            if (at == std::string::npos) {
                carry = text.substr(text.size() - std::min(text.size(), kSetupEnd.size() - 1));
                continue;
            }
            afterSetup = true;
            from = at + kSetupEnd.size();
        }
        for (std::size_t at = text.find(kLayer, from); at != std::string::npos && layers < 2;
             at = text.find(kLayer, at + kLayer.size()))
            ++layers;
        // A word that ends in the carry was counted already.
        const std::size_t keep = std::min(text.size() - from, kLayer.size() - 1);
        carry = text.substr(text.size() - keep);
    }
    file.SeekToBegin();
    return layers >= 2 ? 1 : 0;
}

int MergePlacedArt(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state) {
    const CDrawRecord& rec = reader.Record();
    const std::string& imageName = rec.Text(CDrawRecord::kImageName);
    if (imageName != "EPS" && imageName != "AI") return 1;
    const std::string& fileName = rec.Text(CDrawRecord::kFileName);
    EpsScan scan;
    if (ScanEpsFile(fileName, scan) == -2) return LeavePlacedFileOut(reader, 2, kCannotBeOpened);
    if (!scan.postScript) return LeavePlacedFileOut(reader, 1, WhyNoPostScript(scan));
    // Only Illustrator art is written one operator a line, in the page's
    // own procedures; any other file draws with procedures of its own
    // prolog and setup, which a merge leaves out: it is copied in whole.
    if (!scan.illustrator) return WritePlacedEps(reader, body);
    const Placement p = PlaceBox(reader, scan.bbox);

    CBufFile file(4096, CBufFile::kRaiseWriteErrors);
    if (!file.Open(fileName, platform::File::kModeRead | platform::File::kShareDenyNone))
        return LeavePlacedFileOut(reader, 2, kCannotBeOpened);
    int depth = 0;
    try {
        depth = HasLayers(file, scan.end);
        file.ResetBuf();
        file.SeekTo(static_cast<int>(scan.start));
    } catch (const platform::FileException&) {
        return LeavePlacedFileOut(reader, 2, kCannotBeRead);
    }
    ArtLines lines(file, scan);
    std::vector<std::string> fields;
    ReadSetup(lines, reader, fields);
    // A turned page (the job driver's sheets) turns the merged art about
    // its point, its texts and gradients with it.
    const PlacedTurn turn(reader.GetImageTurn());
    if (!turn.IsNone()) {
        body.WriteLine("q");
        body.WriteLine(turn.PageMatrix(p) + " concat");
    }
    std::string line;
    while (lines.Next(line)) {
        if (line == "%AI5_BeginLayer") {
            if (depth != 0) body.WriteLine(line);
            ++depth;
            continue;
        }
        const int count = SplitAiFields(line, fields, ' ');
        const std::string_view last =
            count > 0 ? std::string_view(fields[static_cast<std::size_t>(count - 1)]) : std::string_view();
        // The layer's operators go with its brackets: a single layer loses
        // them all, its end "LB" too.
        if (last == "Lb" || last == "Ln" || (count == 1 && last == "LB")) {
            if (depth > 1) body.WriteLine(line);
            continue;
        }
        if (count > 2) {
            if (last.size() == 1) body.WriteLine(MapPathLine(line, fields, count, p));
            else if (last == "Tp") body.WriteLine(MapTextPosition(line, fields, count, p));
            else body.WriteLine(line);
            continue;
        }
        if (count >= 1 && fields[0] == "%AI5_EndLayer--") {
            if (depth > 1) body.WriteLine(line);
            if (depth > 0) --depth;
            continue;
        }
        // The art's own trailer never reaches the page.
        if (count >= 1 && (fields[0] == "%%PageTrailer" || fields[0] == "%%Trailer")) break;
        body.WriteLine(line);
    }
    if (!turn.IsNone()) body.WriteLine("Q");
    state.m_nForcedTextState = 1;
    file.Close();
    return 0;
}
