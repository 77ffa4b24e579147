// The parser record of a definition read: classifies each logical line into
// a command or attribute code (def_codes.h), prepares its value, and routes
// it to the object on top of its object stack. Macros (DEFINE) and the
// WHILE / FIRSTLOOP / NOTFIRST / LOOP blocks live here too.
//
// What a definition object's SetAttr may read: Code(), BlockKind(),
// TokCount(), Tok(i), StrCode(), Value(), Key(), Scratch(), FileName(),
// LineNo(). Tok(i) beyond the tokens of the current line is the empty
// string, never text of an earlier line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "definition/def_line_cutter.h"
#include "definition/define_table.h"

class CdbDefBase;
class CWhileList;

// Most lines one WHILE may replay in all (passes times body lines): a count
// such as 2000000000 written by mistake would otherwise keep the read going
// for hours. A WHILE that would pass it ends with a definition error.
inline constexpr long long kMaxWhileReplayLines = 200000;

class CDefParser {
 public:
  // Most list tokens a line yields; the rest of the value is ignored.
  static constexpr int kMaxTokens = 20;
  // Most open blocks and most objects on the stack.
  static constexpr int kMaxDepth = 20;
  // Longest logical line and longest value after macro substitution, in
  // bytes; longer ones are refused as definition errors.
  static constexpr std::size_t kMaxLineLen = 511;

  CDefParser();
  ~CDefParser();
  CDefParser(const CDefParser&) = delete;
  CDefParser& operator=(const CDefParser&) = delete;

  // --- the current line, as SetAttr sees it ---------------------------------
  int Code() const { return m_nCode; }
  int BlockKind() const { return m_nBlockKind; }
  int TokCount() const { return m_nTok; }
  const char* Tok(int i) const;
  int StrCode() const { return m_nStrCode; }
  // The attribute's value (string values without quotes), or null for a
  // command line.
  const char* Value() const { return m_bHasValue ? m_Value.c_str() : nullptr; }
  std::string TakeValue() { return m_Value; }
  const std::string& Key() const { return m_Key; }
  int& Scratch() { return m_nScratch; }
  const std::string& FileName() const { return m_FileName; }
  int LineNo() const { return m_nLineNo; }
  // The file and line that a report of the current line names: for a line
  // replayed by a loop, the place it was recorded from.
  const std::string& PlaceFileName() const;
  int PlaceLineNo() const;
  const std::string& Line() const { return m_Line; }
  int Mode() const { return m_nMode; }

  // Sets the current line as a string attribute (the item factory hands an
  // item its NAME this way).
  void SetStringAttr(int code, std::string value);

  // --- set by the reader ------------------------------------------------------
  // An overlong line stands for a physical line too long to be stored (the
  // reader hands its stored part): it is refused as a line over
  // kMaxLineLen is.
  void SetLine(std::string_view line, bool overlong = false) {
    m_Line.assign(line);
    m_bLineOverlong = overlong;
  }
  void SetFileName(std::string name) { m_FileName = std::move(name); }
  void SetLineNo(int n) { m_nLineNo = n; }

  // --- classification ---------------------------------------------------------
  // Classifies Line() and prepares the value; returns the code (negative when
  // the line is not recognised).
  int Classify();
  void SplitValue(char sep);

  // Reports a definition error for the current line (level 1); returns the
  // report's result.
  int DefError();

  // --- object stack -------------------------------------------------------------
  // Puts obj on top. Null is ignored (0). With kMaxDepth objects already the
  // object is refused (-1207) and a definition error reported; the lines of
  // its block then reach no object, and its closing ">" removes the refusal.
  int PushObj(CdbDefBase* obj);
  int PopObj();
  CdbDefBase* SetTopObj(CdbDefBase* obj);
  void SetNestedTop();
  CdbDefBase* TopObj() const;
  int StackDepth() const { return static_cast<int>(m_Stack.size()); }

  // --- stepping -------------------------------------------------------------------
  // Processes the current line: 0 done, 1 no object is open to take it,
  // 2 a WHILE pass ended and the next one begins.
  int Step();
  bool InReplay() const { return m_nIteration >= 2; }

  // --- state the reader and the tests look at -----------------------------------
  int Depth() const { return static_cast<int>(m_Kinds.size()); }
  int Iteration() const { return m_nIteration; }
  bool TooManyTokens() const { return m_bTooManyTokens; }
  int LoopState() const { return m_nLoopState; }
  // The pass counter %CNT% stands for: (pass - 1) * step inside a WHILE, 0
  // outside one.
  int Counter() const;

  // The reader follows an INCLUDE: the block its command opened is marked so
  // that its closing ">" neither pops an object nor is recorded, and, when
  // its ">" stood on the command line, closed at once. NoteIncludeLine is
  // called right after the INCLUDE line, MarkIncludeBlock once its FNAME
  // line has been read.
  void NoteIncludeLine();
  void MarkIncludeBlock();
  void CloseIncludeBlock();
  // Takes the last recorded line back (the FNAME line of an INCLUDE that is
  // followed while a WHILE body is recorded).
  void DropLastRecorded();

  // Objects of the top-level commands that are not registered: the run's
  // root page (PAGEDEF) and pitch table (PITCH); HEADER goes to g_PrgMode.
  void SetRootPage(CdbDefBase* page) { m_pRootPage = page; }
  void SetPitchTable(CdbDefBase* table) { m_pPitchTable = table; }
  CdbDefBase* RootPage() const { return m_pRootPage; }
  CdbDefBase* PitchTable() const { return m_pPitchTable; }

  // The reader's state between lines, shared by all files a read visits.
  CDefLineCutter& Cutter() { return m_Cutter; }
  int& IncludeLevel() { return m_nIncludeLevel; }
  // The files of the INCLUDE chain being read (full paths), and how many
  // INCLUDEs this read has followed in all.
  std::vector<std::string>& IncludeChain() { return m_IncludeChain; }
  int& IncludeCount() { return m_nIncludeCount; }

  // Macros.
  CDefineTable& Macros();
  bool HasMacros() const { return m_pMacros != nullptr; }
  void SetHomeMacro(const char* name, const std::string& path);

 private:
  int ClassifyRawOrAttr(std::string_view text);
  void OpenBlock(int kind);
  void StartWhile();
  void Record();
  bool LoopFilter();
  int CloseBlockForLoop(int closedKind);
  void EndWhile();

  // Current line.
  int m_nCode = 0;
  int m_nScratch = 0;
  int m_nBlockKind = 0;
  int m_nTok = 0;
  int m_nStrCode = 0;
  int m_nMode = 0;
  std::string m_FileName;
  int m_nLineNo = 0;
  std::string m_Line;
  bool m_bLineOverlong = false;
  std::vector<std::string> m_Tok;
  std::string m_Value;
  bool m_bHasValue = false;
  std::string m_Key;
  bool m_bClosedDefine = false;   // the ">" just read closed a DEFINE block
  bool m_bOverlong = false;       // the value is too long after substitution
  bool m_bOpenedBlock = false;    // the line opened a block
  bool m_bTooManyTokens = false;  // the value held more than kMaxTokens tokens
  bool m_bLineReported = false;   // a definition error was reported for the line
  static constexpr int kNoResume = -99999;
  int m_nResumeCode = kNoResume;  // state to resume after a refused long line

  // Open blocks: the kind of each, as block kind minus 1.
  std::vector<unsigned char> m_Kinds;
  int m_nClosedKind = 0;

  // WHILE / LOOP state.
  int m_nWhileCount = 0;
  int m_nIteration = 0;
  int m_nStep = 0;
  int m_nLoopState = 0;
  int m_nLoopN = 0;
  int m_nIncludeBlock = 0;            // depth of the block an INCLUDE opened
  bool m_bSkipWhileArg = false;       // the argument line of a refused WHILE
  CWhileList* m_pRecorded = nullptr;  // head of the recording
  CWhileList* m_pRecTail = nullptr;   // where the next recorded line goes
  long long m_nRecordedCount = 0;     // lines of the recorded WHILE body
  CWhileList* m_pCursor = nullptr;    // replay position
  CWhileList* m_pReplayLine = nullptr;  // the recorded line being replayed

  // Object stack; null entries are objects refused for depth.
  std::vector<CdbDefBase*> m_Stack;

  std::unique_ptr<CDefineTable> m_pMacros;
  CdbDefBase* m_pRootPage = nullptr;
  CdbDefBase* m_pPitchTable = nullptr;
  CDefLineCutter m_Cutter;
  int m_nIncludeLevel = 0;
  std::vector<std::string> m_IncludeChain;
  int m_nIncludeCount = 0;
};
