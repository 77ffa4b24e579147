/*
 * Turns SPECSTYLE definition lines into a chain of entries, loads each entry's special texts from
 * a file, and picks the entry whose text begins a given run. SetAttr fills one entry.
 * ReadValueFile then reads that entry's list, at most once. ResolveStyle finds the STYLEREF style
 * for an entry that has no inline style. Select and RunAt walk the chain from an entry in order,
 * but only Select marks the hit, which GetMatched later returns. CopyChainTo duplicates a whole
 * chain, overwriting destination entries that already exist.
 */
#include "layout/text/specific_style.h"

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "layout/text/cdb_txt_style.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "recdata/vallist.h"
#include "util/number_util.h"
#include "util/one_val_list.h"
#include "util/path_parts.h"
#include "util/string_util.h"

namespace {

// Length of the first key of pairs that text begins with; 0 when none.
int SearchKeyHead(const CValList& pairs, std::string_view text) {
  // The walk starts at pairs itself, and the first key in list order that prefixes text wins, not
  // the longest: keys "ab" then "abc" with text "abcd" give 2.
  for (const CValList* node = &pairs; node; node = node->GetNext()) {
    const std::string& key = node->GetKey();
    // Nodes without a key, or with an empty one, are passed over, since an empty key would prefix
    // every text.
    if (node->HasKey() && !key.empty() && text.starts_with(key)) return static_cast<int>(key.size());
  }
  return 0;
}

}  // namespace

int ReadValueLines(const char* fileName, C1ValList& list) {
  if (!fileName) return -1;
  CBufFileVusk file(4096);
  if (!file.OpenRead(fileName)) return -1;
  // The list may already hold values; tail is moved to its last node so the file's lines go after
  // them.
  C1ValList* tail = &list;
  while (tail->GetNext()) tail = tail->GetNext();
  std::string line;
  try {
    while (file.ReadLine(line) == 0) {
      // A line that CutComment rejects is not added, and its non-zero answer is not an error.
      if (CutComment(line) != 0) continue;
      tail->AddVal(line);
      // Appending goes on from the last value, so long files read in linear
      // time.
      while (tail->GetNext()) tail = tail->GetNext();
    }
  } catch (const platform::FileException&) {
    // A read error ends the list where it stands.
  }
  // Once the file has opened, the result is 0 whether the lines ran out or a file exception
  // stopped the reading.
  file.Close();
  return 0;
}

CSpecificStyle::CSpecificStyle() = default;

CSpecificStyle::~CSpecificStyle() {
  // The entries after this one go one at a time.
  while (m_pNext) m_pNext = std::move(m_pNext->m_pNext);
}

int CSpecificStyle::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_FNAME: m_strFileName = value; break;
    // When the parser split the line, the first token is used; otherwise the whole value is
    // converted.
    case ATR_TYPE: m_nType = StrToInt(parser->TokCount() > 0 ? parser->Tok(0) : value); break;
    case ATR_STYLEREF: m_strStyleRef = value; break;
    // Only the first character is kept; an empty value stores its terminating 0.
    case ATR_BASELINE: m_cBaseLine = value[0]; break;
    case ATR_CSZRATE: m_dSizeRate = StrToDbl(value); break;
    case CMD_STYLEDEF:
      // A second STYLEDEF in the same entry reuses the existing inline style, so its lines add to
      // it.
      if (!m_pStyle) m_pStyle = std::make_unique<CdbTxtStyle>();
      parser->PushObj(m_pStyle.get());
      break;
    default: break;
  }
  return 0;
}

CSpecificStyle* CSpecificStyle::Append(std::unique_ptr<CSpecificStyle> entry) {
  CSpecificStyle* tail = this;
  while (tail->m_pNext) tail = tail->m_pNext.get();
  tail->m_pNext = std::move(entry);
  return tail->m_pNext.get();
}

void CSpecificStyle::CopyChainTo(CSpecificStyle* dst) const {
  if (!dst || dst == this) return;
  CSpecificStyle* d = dst;
  for (const CSpecificStyle* s = this; s; s = s->m_pNext.get()) {
    d->SetName(s->GetNamePtr());
    // The parent pointer is shared with the source entry rather than copied.
    d->SetParent(s->GetParentUnchecked());
    d->m_nType = s->m_nType;
    d->m_strStyleRef = s->m_strStyleRef;
    d->m_pStyle.reset(s->m_pStyle ? static_cast<CdbTxtStyle*>(s->m_pStyle->Clone()) : nullptr);
    d->m_pRefStyle.reset(s->m_pRefStyle ? static_cast<CdbTxtStyle*>(s->m_pRefStyle->Clone())
                                        : nullptr);
    d->m_pValues.reset(s->m_pValues ? static_cast<C1ValList*>(s->m_pValues->Clone()) : nullptr);
    d->m_pPairs.reset(s->m_pPairs ? static_cast<CValList*>(s->m_pPairs->Clone()) : nullptr);
    d->m_bRead = s->m_bRead;
    d->m_dSizeRate = s->m_dSizeRate;
    d->m_cMatched = 0;
    d->m_cBaseLine = s->m_cBaseLine;
    d->m_strFileName = s->m_strFileName;
    // When the source chain ends, any further destination entries are dropped, so both chains end
    // up the same length.
    if (!s->m_pNext) {
      d->m_pNext.reset();
      break;
    }
    // Destination entries that already exist are overwritten in place; new ones are made only
    // where dst's chain is shorter.
    if (!d->m_pNext) d->m_pNext = std::make_unique<CSpecificStyle>();
    d = d->m_pNext.get();
  }
}

int CSpecificStyle::ReadValueFile() {
  // m_bRead is set before the attempt, so a file that fails to open is reported only once.
  if (m_bRead || m_strFileName.empty()) return 0;
  m_bRead = true;
  // With the mode's file-path setting, FNAME is taken relative to the definition folder; otherwise
  // it is used as written.
  const std::string path = g_PrgMode.m_nSetFilePath
                               ? JoinDirFileName(g_PrgMode.m_strDefDir, m_strFileName)
                               : m_strFileName;
  int r = 0;
  if (m_nType == 1) {
    m_pPairs = std::make_unique<CValList>();
    r = m_pPairs->ReadTbl(path.c_str(), ',');
  } else {
    m_pValues = std::make_unique<C1ValList>();
    r = ReadValueLines(path.c_str(), *m_pValues);
  }
  if (r == 0) return 0;
  std::string name;
  // The log gets the ANSI form of the path; if conversion fails, the path is logged as it is.
  if (!platform::Utf8ToAnsi(path, name)) name = path;
  return OpenError(kLevelNotice50, AnsiText("特定スタイル").c_str(), name.c_str());
}

int CSpecificStyle::ResolveStyle(CatDefTemp* registry) {
  // Nothing is looked up while a style is already held, when no STYLEREF was given, or without a
  // registry.
  if (m_pStyle || m_pRefStyle || m_strStyleRef.empty() || !registry) return 0;
  // Only STYLEDEF registers objects of the style kind.
  auto* style = static_cast<CdbTxtStyle*>(registry->SearchDefPtr(kKindTxtStyle, m_strStyleRef.c_str()));
  if (!style) return -1210;  // the registry has reported the missing name
  m_pRefStyle.reset(style);
  return 0;
}

CdbTxtStyle* CSpecificStyle::GetStyle() const {
  return m_pStyle ? m_pStyle.get() : m_pRefStyle.get();
}

int CSpecificStyle::Select(std::string_view text) {
  for (CSpecificStyle* e = this; e; e = e->m_pNext.get()) {
    // An entry with no list yet (no FNAME, or the file not read) is skipped and keeps its flag.
    if (!e->HasList()) continue;
    const int len = e->m_pValues ? e->m_pValues->SearchHead(text) : SearchKeyHead(*e->m_pPairs, text);
    if (len > 0) {
      e->m_cMatched = 1;
      return len;
    }
    e->m_cMatched = 0;
  }
  return 0;
}

// Does the same search as Select but leaves every flag alone, so any position can be asked about
// without changing the current selection.
int CSpecificStyle::RunAt(std::string_view text) const {
  for (const CSpecificStyle* e = this; e; e = e->m_pNext.get()) {
    if (!e->HasList()) continue;
    const int len = e->m_pValues ? e->m_pValues->SearchHead(text) : SearchKeyHead(*e->m_pPairs, text);
    if (len > 0) return len;
  }
  return 0;
}

// After a Select that hit, the hit is the first marked entry, because each listed entry before it
// was unmarked on the way.
CSpecificStyle* CSpecificStyle::GetMatched() {
  for (CSpecificStyle* e = this; e; e = e->m_pNext.get())
    if (e->m_cMatched) return e;
  return nullptr;
}
