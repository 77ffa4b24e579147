/*
 * Checks page-file bytes in two passes. The first pass splits the bytes on LF and records line-end
 * and stray-byte faults. The second pass walks the lines in order. Tag lines update a running
 * state map, and each value is checked against TagForms. Each drawing line is saved with a copy of
 * that state. A block head (PL, RT, MS, CS, AT, BZ, SP, MT) makes the following non-tag lines its
 * body until its end line. The line patterns are built by joining the number fragments defined
 * above.
 */
#include "pagefile/page_file_reader.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace pagefile_test {

namespace {

// Number forms of the format.
const std::string kNum4 = R"((?:0|-?(?:[1-9]\d*|0)(?:\.\d{0,3}[1-9])?))";
// Like kNum4 but with at most two decimals, the last one non-zero: "0.5" and "-1.25" match, "1.50"
// does not.
const std::string kNum2 = R"((?:0|-?(?:[1-9]\d*|0)(?:\.\d?[1-9])?))";
// Exactly two decimals, so "1.50" matches here; keys that also accept this form list it next to
// kNum2 or kNum4.
const std::string kFix2 = R"((?:-?\d+\.\d\d))";
const std::string kInt = R"((?:-?\d+))";
const std::string kPoint = kNum4 + "," + kNum4;
const std::string kColor = R"((?:\d{1,3},\d{1,3},\d{1,3},\d{1,3}))";
const std::string kBp = "[TMB][LCR]";

// Values of each tag key; a key missing here is a fault.
const std::map<std::string, std::regex>& TagForms() {
  // Built on the first call. Keys are "group key", the same form ReadPageFile makes by joining the
  // two captured parts. An empty regex accepts only an empty value, such as "<HD KOYU>" written
  // with no "=".
  static const std::map<std::string, std::regex> forms = {
      {"HD PSIZE", std::regex("(?:" + kNum4 + "," + kNum4 + ")|(?:" + kFix2 + "," + kFix2 + ")")},
      {"HD TPOS", std::regex("0")},
      {"HD RGB", std::regex(kInt)},
      {"HD ROTATE", std::regex("2")},
      {"HD BLKINFO", std::regex(kFix2 + "," + kFix2 + "," + kFix2 + "," + kFix2 + "," + kInt)},
      {"HD BLKKEY", std::regex(".*")},
      {"HD KOYU", std::regex("")},
      {"HD PGCHG", std::regex("")},
      {"TA F", std::regex(".+")},
      {"TA F_E", std::regex(".+")},
      {"TA F_N", std::regex(".+")},
      {"TA K", std::regex("[YT]")},
      {"TA SZ", std::regex(kNum4 + "|" + kFix2)},
      {"TA SZ_E", std::regex("0|" + kFix2)},
      {"TA SZ_N", std::regex("0|" + kFix2)},
      {"TA CH", std::regex("0|[CH],R=(?:" + kNum2 + "|" + kFix2 + ")")},
      {"TA SL", std::regex("0|.,R=" + kNum2)},
      {"TA BP", std::regex(kBp)},
      {"TA RA", std::regex(kNum4)},
      {"TA CL", std::regex(kColor)},
      {"TA TT", std::regex("0|T,R=" + kNum4)},
      {"TA KANA", std::regex(kInt)},
      {"TA YAKUH", std::regex(kInt)},
      {"TA SUJIH", std::regex(kInt)},
      {"TA CP", std::regex(kFix2)},
      {"TA NC", std::regex(".+")},
      {"TA BX", std::regex(kPoint + " " + kPoint + " " + kBp)},
      {"LA W", std::regex(kNum2 + "|" + kFix2)},
      {"LA T", std::regex("0|[1-5](?:," + kNum2 + ")+")},
      {"LA CL", std::regex(kColor)},
      {"AA CL", std::regex(kColor)},
  };
  return forms;
}

// Compiles each pattern string once and keeps it in the cache. std::map never moves its elements,
// so a returned reference stays valid after later inserts.
const std::regex& Re(const std::string& s) {
  static std::map<std::string, std::regex> cache;
  auto it = cache.find(s);
  if (it == cache.end()) it = cache.emplace(s, std::regex(s)).first;
  return it->second;
}

// regex_match needs the whole line to match, not just a part of it.
bool Matches(const std::string& line, const std::string& pattern) {
  return std::regex_match(line, Re(pattern));
}

// After "T" come optional TC, TY and a TL group of two to five fixed two-decimal numbers, then the
// point; the rest of the line is the text, blanks included.
const std::string kTextLine =
    "T (?:TC )?(?:TY )?(?:TL=(?:" + kFix2 + ",){1,4}" + kFix2 + " )?" + kPoint + " [^\r\n]*";
// The head can be "A", "AR" or "A R", followed by a point and three numbers.
const std::string kArcLine = "A(?: R|R)? " + kPoint + " " + kNum4 + " " + kNum4 + " " + kNum4;
// Lines the engine reads but does not write: ellipses, elliptic arcs,
// points, and the heads of area, Bezier, text and spline blocks.
const std::string kReaderLine = "E " + kPoint + "(?: " + kNum4 + "){3}|EA " + kPoint + "(?: " + kNum4 +
                                "){5}|P " + kPoint;
// Zero or more option words, each preceded by a blank.
const std::string kOptions = "(?: (?:AC|LC|TC|C|O))*";
// Matches lines such as IP 11,6 "a" EPS 1,1 BL 1 1: the name is quoted, then come a token, a
// number pair, a token of at most two characters and two numbers.
const std::string kImageLine =
    "I[FNP] " + kPoint + " \"[^\"\r\n]*\" [^ \r\n]* " + kNum4 + "," + kNum4 + " [^ \r\n]{0,2} " +
    kNum4 + " " + kNum4;

}  // namespace

std::string PageFile::ErrorText() const {
  std::ostringstream s;
  for (const std::string& e : errors) s << e << "\n";
  return s.str();
}

// Only a CR directly followed by LF is dropped; a lone CR is kept.
std::string ToLf(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

// A file that cannot be opened gives no characters, so the result is empty.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

PageFile ReadPageFile(const std::string& bytes) {
  PageFile pf;
  // Lines: each must end with CR LF; a lone CR or LF is a fault.
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t lf = bytes.find('\n', pos);
    // The last piece is still kept as a line so that the second pass checks it too.
    if (lf == std::string::npos) {
      pf.errors.push_back("last line has no line end");
      pf.lines.push_back(bytes.substr(pos));
      break;
    }
    // lf == pos is an empty line with no CR before its LF; the short-circuit stops bytes[lf - 1]
    // from reading the previous line's end.
    if (lf == pos || bytes[lf - 1] != '\r')
      pf.errors.push_back("line " + std::to_string(pf.lines.size() + 1) + " ends without CR");
    // Only one CR before the LF is removed; any other CR stays in the line and is reported below.
    size_t end = (lf > pos && bytes[lf - 1] == '\r') ? lf - 1 : lf;
    std::string line = bytes.substr(pos, end - pos);
    if (line.find('\r') != std::string::npos)
      pf.errors.push_back("line " + std::to_string(pf.lines.size() + 1) + " holds a CR");
    if (line.find('\x1A') != std::string::npos)
      pf.errors.push_back("line " + std::to_string(pf.lines.size() + 1) + " holds a Ctrl-Z");
    if (line.find('\0') != std::string::npos)
      pf.errors.push_back("line " + std::to_string(pf.lines.size() + 1) + " holds a NUL");
    pf.lines.push_back(line);
    pos = lf + 1;
  }

  static const std::regex tagRe(R"(<(HD|TA|LA|AA) ([A-Z_]+)(?:=(.*))?>)");
  // Points into pf.drawn. While it is set, every line either continues or goes into the body, so
  // nothing is pushed onto drawn and the pointer stays valid.
  Drawn* block = nullptr;
  std::string blockEnd;
  int vertexCount = 0;
  for (size_t i = 0; i < pf.lines.size(); ++i) {
    const std::string& line = pf.lines[i];
    const std::string where = "line " + std::to_string(i + 1) + " '" + line + "': ";
    // Empty lines were already checked for their line end in the first pass.
    if (line.empty()) continue;
    // Tags are handled even inside a block: they change the state and never become body lines.
    if (line[0] == '<') {
      std::smatch m;
      std::string key;
      // The value is taken raw after the 11 characters of "<HD BLKKEY=", so the stored value keeps
      // its closing '>'.
      if (line.rfind("<HD BLKKEY=", 0) == 0) {
        key = "HD BLKKEY";
        pf.state[key] = line.substr(11);
        continue;
      }
      if (!std::regex_match(line, m, tagRe)) {
        pf.errors.push_back(where + "malformed tag");
        continue;
      }
      key = m[1].str() + " " + m[2].str();
      auto form = TagForms().find(key);
      if (form == TagForms().end()) {
        pf.errors.push_back(where + "unknown tag key");
        continue;
      }
      std::string value = m[3].matched ? m[3].str() : "";
      // A bad value is still stored, so later drawing lines see it as the value in force.
      if (!std::regex_match(value, form->second)) pf.errors.push_back(where + "bad value");
      pf.state[key] = value;
      continue;
    }
    if (block) {
      if (line == blockEnd) {
        // An RT block must hold exactly five point lines.
        if (blockEnd == "RTEND" && vertexCount != 5)
          pf.errors.push_back(where + "RT block without five vertices");
        block = nullptr;
        continue;
      }
      block->body.push_back(line);
      if ((blockEnd == "BZEND" || blockEnd == "SPEND") &&
          !Matches(line, kPoint + " " + kPoint + " " + kPoint + " " + kPoint))
        pf.errors.push_back(where + "bad line inside block");
      // PL bodies accept points and arc lines. An RT body accepts points and one R= line, but only
      // as its first body line.
      if (blockEnd == "PLEND" || blockEnd == "RTEND") {
        if (Matches(line, kPoint)) {
          ++vertexCount;
        } else if (blockEnd == "PLEND" && Matches(line, kArcLine)) {
        } else if (blockEnd == "RTEND" && block->body.size() == 1 &&
                   Matches(line, "R=" + kFix2 + "," + kFix2 + "," + kFix2 + "," + kFix2)) {
        } else {
          pf.errors.push_back(where + "bad line inside block");
        }
      }
      continue;
    }
    Drawn d;
    d.line = line;
    // A copy of the state at this line, so later tags do not change it.
    d.state = pf.state;
    bool ok = Matches(line, kTextLine) || Matches(line, "L (?:LC )?" + kPoint + " " + kPoint) ||
              Matches(line, kArcLine) || Matches(line, "C " + kPoint + " " + kNum4) ||
              Matches(line, kImageLine) ||
              Matches(line, "PH " + kPoint + " [^ ]* [^ ]* " + kNum4 + "," + kNum4 + " .*") ||
              Matches(line, kReaderLine) || line == "END";
    std::string end;
    // Stroked paths of placed EPS art open their polygon as "PL LC".
    if (Matches(line, "PL [CO](?: AC)?(?: LC)?") || line == "PL LC") end = "PLEND";
    if (Matches(line, "RT(?: AC)?(?: LC)?")) end = "RTEND";
    if (line == "MS") end = "MEND";
    if (line == "CS") end = "CEND";
    // An AT head needs two points followed by a base point code.
    if (Matches(line, "AT" + kOptions + " " + kPoint + " " + kPoint + " [BMT][LCR]")) end = "ATEND";
    if (Matches(line, "BZ" + kOptions)) end = "BZEND";
    if (Matches(line, "SP" + kOptions)) end = "SPEND";
    if (Matches(line, "MT" + kOptions + " " + kPoint)) end = "MTEND";
    if (!ok && end.empty()) {
      pf.errors.push_back(where + "unknown drawing line");
      continue;
    }
    pf.drawn.push_back(d);
    // Opens a block, with the vertex count starting again at zero.
    if (!end.empty()) {
      block = &pf.drawn.back();
      blockEnd = end;
      vertexCount = 0;
    }
  }
  // The file ended inside a block.
  if (block) pf.errors.push_back("block not closed by " + blockEnd);
  return pf;
}

}  // namespace pagefile_test
