#include "definition/def_reader.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "control/error_log.h"
#include "util/path_parts.h"
#include "util/path_util.h"
#include "control/prg_mode.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace {

constexpr int kReadBlock = 64 * 1024;

// Where the lines of a read come from.
struct LineSource {
  CBufFileVusk* file = nullptr;  // null: a text in memory
  std::string_view text;
  std::size_t pos = 0;
  int lineNo = 0;

  // The next logical line into the parser: 0, or 2 at the end.
  int Next(CDefParser* parser) {
    CDefLineCutter& cutter = parser->Cutter();
    std::string_view line;
    const int r = file ? cutter.ReadDefLine(*file, line, &lineNo)
                       : cutter.ReadTextLine(text, pos, line, &lineNo);
    if (r != 0) return r;
    parser->SetLine(line, cutter.Overlong());
    parser->SetLineNo(lineNo);
    return 0;
  }
};

// The object of a top-level command; null when there is none (the factory
// has then reported the line).
CdbDefBase* ObjectFor(CatDefTemp* registry, CDefParser* parser) {
  CdbDefBase* obj = nullptr;
  switch (parser->Code()) {
    case CMD_PAGEDEF: obj = parser->RootPage(); break;
    case CMD_HEADER: return &g_PrgMode;
    case CMD_PITCH: obj = parser->PitchTable(); break;
    default: return registry->CreateDefObject(parser);
  }
  if (!obj) parser->DefError();  // a command with no receiver in this read
  return obj;
}

int FollowInclude(CatDefTemp* registry, CDefParser* parser, LineSource& src);

// Steps the parser with its current line, and again while it replays a
// WHILE body. A non-zero result ends the read.
int StepLine(CatDefTemp* registry, CDefParser* parser, LineSource& src) {
  do {
    if (parser->Step() != 1) continue;
    if (parser->Code() == CMD_INCLUDE) {
      // Lines added in memory do not follow INCLUDE.
      if (!src.file || parser->InReplay()) continue;
      const int r = FollowInclude(registry, parser, src);
      if (r != 0) return r;
      continue;
    }
    if (CdbDefBase* obj = ObjectFor(registry, parser)) parser->PushObj(obj);
  } while (parser->InReplay());
  return 0;
}

int FollowInclude(CatDefTemp* registry, CDefParser* parser, LineSource& src) {
  parser->NoteIncludeLine();
  if (src.Next(parser) != 0) return 0;
  const int stepped = parser->Step();
  const bool droppedClose = parser->Cutter().DropHeld();
  if (parser->Code() != ATR_FNAME) {
    // Not an INCLUDE after all: the line goes where its own code sends it.
    if (stepped == 1) {
      if (CdbDefBase* obj = ObjectFor(registry, parser)) parser->PushObj(obj);
    }
    return 0;
  }
  // The INCLUDE stands for the included lines: neither it nor its closing
  // line is recorded or pops an object.
  parser->DropLastRecorded();
  parser->MarkIncludeBlock();
  if (droppedClose) parser->CloseIncludeBlock();

  // The included file's name is UTF-8 text of the definition; the reader
  // opens paths in the ANSI code page.
  const char* value = parser->Value();
  std::string name = AnsiPath(value ? value : "");
  if (g_PrgMode.m_nSetFilePath) name = JoinDirFileName(g_PrgMode.m_strDefDir, name);
  if (parser->IncludeLevel() >= kMaxIncludeLevel || parser->IncludeCount() >= kMaxIncludeCount) {
    parser->DefError();
    return 0;
  }
  std::vector<std::string>& chain = parser->IncludeChain();
  if (chain.empty()) chain.push_back(platform::FullPath(parser->FileName()));
  const std::string full = platform::FullPath(name);
  if (std::find(chain.begin(), chain.end(), full) != chain.end()) {
    parser->DefError();  // the file is already being read: a cycle
    return 0;
  }
  ++parser->IncludeCount();
  const std::string saved = parser->FileName();
  parser->SetFileName(name);
  chain.push_back(full);
  ++parser->IncludeLevel();
  const int r = ReadDef(registry, parser);
  --parser->IncludeLevel();
  chain.pop_back();
  parser->SetFileName(saved);
  return r;
}

int ReadAll(CatDefTemp* registry, CDefParser* parser, LineSource& src) {
  while (src.Next(parser) == 0) {
    const int r = StepLine(registry, parser, src);
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace

int ReadDef(CatDefTemp* registry, CDefParser* parser) {
  // Blocks larger than the 1024 bytes of old: fewer reads of the system.
  CBufFileVusk file(kReadBlock);
  // A device or a pipe counts as a file that cannot be opened: its reading
  // could wait or never end (checked first: opening a pipe waits).
  if (!platform::RegularFileExists(parser->FileName()) ||
      !file.OpenReadShared(parser->FileName().c_str())) {
    return OpenError(1110, AnsiText("定義").c_str(), parser->FileName().c_str());
  }
  file.SkipByteOrderMark();
  // A file the run reads: no list or log of the run takes its place.
  g_PrgMode.m_DefFiles.push_back(parser->FileName());
  parser->Cutter().DropHeld();
  LineSource src;
  src.file = &file;
  const int r = ReadAll(registry, parser, src);
  file.Close();
  return r;
}

int ReadDefText(CatDefTemp* registry, CDefParser* parser, std::string_view text) {
  parser->Cutter().DropHeld();
  LineSource src;
  src.text = text;
  return ReadAll(registry, parser, src);
}

void DefineHomeMacro(CDefParser* parser, const char* homeDir, const char* defFile) {
  std::string home;
  if (homeDir && *homeDir) {
    home = homeDir;
    // The last whole character of the folder (CP932) decides; a home of
    // this system ends in '/', which is as much a separator as '\\'.
    const char last = platform::LastAnsiSingleByte(home);
    if (last != '\\' && last != '/') home.push_back('\\');
    home.push_back('\\');
  } else if (defFile && *defFile) {
    std::string path = defFile;
    const bool absolute = path.front() == '/' || path.front() == '\\' ||
                          (path.size() >= 2 && path[1] == ':');
    if (!absolute) {
      std::error_code ec;
      const std::string cwd = std::filesystem::current_path(ec).string();
      if (!ec) path = cwd + "/" + path;
    }
    const std::size_t sep = LastPathSeparator(path);
    home = sep == std::string::npos ? path : path.substr(0, sep + 1);
  }
  if (!home.empty()) parser->SetHomeMacro("@HOME", home);
}
