#include "recdata/dblink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "recdata/dbbuffile.h"
#include "recdata/dbdefptrn.h"
#include "recdata/dbrecformat.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "control/error_log.h"
#include "recdata/exgcodetable.h"
#include "recdata/out_name.h"
#include "util/codepage_util.h"
#include "util/name_list.h"
#include "util/path_util.h"
#include "control/prg_mode.h"
#include "platform/codepage.h"

namespace {

// Where a special field lies: a fixed slice (pos, len) or a CSV column.
struct FieldPos {
    int pos = 0;
    int len = 0;
    bool found = false;
};

// Handshake of the commands that open a sub-block of the link.
enum Handshake { kNone = 0, kOutItem = 3, kExgCode = 4, kPgEndItem = 5 };

bool NullModeZeros() { return (g_PrgMode.m_cNullMode & 1) != 0; }

}  // namespace

// The reading state every handle of one link shares.
struct CDbLinkState {
    CDbRecFormat format;
    // Shared by the reading states made with NewReader.
    std::shared_ptr<CdbDefPtrn> defPtrn;
    std::string outItem;
    bool hasOutItem = false;
    std::string pageNoItem;
    std::string pageEndItem;
    bool hasPageEndItem = false;
    std::shared_ptr<CExgCodeTable> exgCode;

    int recNo = 0;
    // Records passed without being laid out (refused by an error): they
    // keep their places in the record numbers of the error log.
    int passed = 0;
    int begRec = 0;
    int maxRec = 10000000;
    int recInPage = 0;
    int laidOut = 0;

    std::unique_ptr<CdbBufFile> reader;
    int itemCursor = 0;
    int lastColumn = -1;  // CSV: the column read last in this record
    std::string value;
    bool inMemory = false;

    std::vector<FieldPos> keys;
    FieldPos outName;
    FieldPos pageNo;
    FieldPos pageEnd;

    Handshake handshake = kNone;
    bool dataErrorReported = false;
    // The record whose value that is not UTF-8 has been logged.
    int notUtf8Record = -1;
};


CdbDbLink::CdbDbLink() : CdbDefBase(kKindDbLink), m_pState(std::make_shared<CDbLinkState>()) {}

CdbDbLink::~CdbDbLink() = default;

CdbDefBase* CdbDbLink::Clone() { return CopyTo(new CdbDbLink); }

std::unique_ptr<CdbDbLink> CdbDbLink::NewReader() {
    auto reader = std::make_unique<CdbDbLink>();
    CDbLinkState& own = *reader->m_pState;
    const CDbLinkState& def = *m_pState;
    own.format = def.format;
    own.defPtrn = def.defPtrn;
    own.outItem = def.outItem;
    own.hasOutItem = def.hasOutItem;
    own.pageNoItem = def.pageNoItem;
    own.pageEndItem = def.pageEndItem;
    own.hasPageEndItem = def.hasPageEndItem;
    own.exgCode = def.exgCode;
    own.begRec = def.begRec;
    own.maxRec = def.maxRec;
    CdbDefBase::CopyTo(reader.get());
    return reader;
}

CdbDefBase* CdbDbLink::CopyTo(CdbDefBase* dst) {
    if (auto* link = dynamic_cast<CdbDbLink*>(dst)) link->m_pState = m_pState;
    return CdbDefBase::CopyTo(dst);
}

// --- definition ------------------------------------------------------------------

int CdbDbLink::SetAttr(CDefParser* parser) {
    CDbLinkState& s = *m_pState;
    const char* value = parser->Value();
    const std::string text = value ? value : "";
    const int code = parser->Code();
    // The sub-block of OUTITEM, EXGCODE or PGENDITEM lasts until another
    // line of the link itself.
    const Handshake handshake = s.handshake;
    if (code != ATR_REFNAME && code != ATR_FNAME) s.handshake = kNone;

    switch (code) {
        case ATR_FILETYPE:
            if (!s.format.SetFileType(text)) parser->DefError();
            return 0;
        case ATR_ITEM:
        case CODE_RAW_LINE:
            if (!s.format.AddItems(text)) parser->DefError();
            return 0;
        case ATR_MAXREC:
            s.maxRec = std::atoi(text.c_str());
            return 0;
        case ATR_BEGREC:
            s.begRec = std::atoi(text.c_str());
            return 0;
        case ATR_NONBITEM:
            s.pageNoItem = text;
            return 0;
        case CMD_DEFITEM:
            s.defPtrn = std::make_unique<CdbDefPtrn>();
            parser->PushObj(s.defPtrn.get());
            return 0;
        case CMD_OUTITEM:
            s.handshake = kOutItem;
            return 0;
        case CMD_EXGCODE:
            s.handshake = kExgCode;
            return 0;
        case CMD_PGENDITEM:
            s.handshake = kPgEndItem;
            return 0;
        case ATR_REFNAME:
            if (handshake != kOutItem) break;
            s.outItem = text;
            s.hasOutItem = true;
            return 0;
        case ATR_FNAME:
            if (handshake == kExgCode) {
                s.exgCode = std::make_unique<CExgCodeTable>(AnsiPath(text));
            } else if (handshake == kPgEndItem) {
                s.pageEndItem = text;
                s.hasPageEndItem = true;
            }
            return 0;
        case CMD_REC:
        case CMD_ITEMORDER:
            return 0;
        default:
            break;
    }
    return CdbDefBase::SetAttr(parser);
}

bool CdbDbLink::HasDefItem() const { return m_pState->defPtrn != nullptr; }
bool CdbDbLink::HasOutItem() const { return m_pState->hasOutItem; }
int CdbDbLink::IsInMemory() const { return m_pState->inMemory ? 1 : 0; }
int CdbDbLink::GetRecNo() const { return m_pState->recNo; }
int CdbDbLink::NextRecordNumber() const { return m_pState->recNo + m_pState->passed + 1; }
int CdbDbLink::GetRecInPage() const { return m_pState->recInPage; }
int CdbDbLink::GetMaxRec() const { return m_pState->maxRec; }
int CdbDbLink::GetBegRec() const { return m_pState->begRec; }
const CDbRecFormat& CdbDbLink::GetFormat() const { return m_pState->format; }
CdbDefPtrn* CdbDbLink::GetDefPtrn() const { return m_pState->defPtrn.get(); }
CExgCodeTable* CdbDbLink::GetExgCodeTable() const { return m_pState->exgCode.get(); }

int CdbDbLink::GetFixedType() const {
    const char t = m_pState->format.GetType();
    return t == kRecFixed1 || t == kRecFixed2 || t == kRecFixed3 ? t : 0;
}

int CdbDbLink::ChkItemName(const char* name) const {
    if (!name) return -1;
    if (std::strncmp(name, "@DUMMY", 6) == 0) return 0;
    return m_pState->format.FindName(name) >= 0 ? 0 : -1;
}

// --- data files --------------------------------------------------------------------

CdbBufFile& CdbDbLink::Reader() {
    if (!m_pState->reader) m_pState->reader = std::make_unique<CdbBufFile>(8192, 256);
    return *m_pState->reader;
}

// Finds the key, output-name, page-number and page-end fields among the
// items. A key item that names no item keeps the place of the key before
// it (the first key: the start of the record).
void CdbDbLink::LocateFields() {
    CDbLinkState& s = *m_pState;
    auto locate = [&s](const std::string& name, FieldPos& at) {
        const int k = s.format.FindName(name);
        if (k < 0) return;
        at.found = true;
        if (s.format.IsFixed()) {
            int from = 0;
            int to = 0;
            s.format.GetSlice(k, &from, &to);
            at.pos = from;
            at.len = to - from;
        } else {
            // The index in the ITEM list, for CSV2 as well.
            at.pos = k;
            at.len = 0;
        }
    };
    s.keys.clear();
    if (s.defPtrn) {
        FieldPos at;
        for (int i = 0; i < s.defPtrn->GetKeyCount(); ++i) {
            at.found = false;
            locate(s.defPtrn->GetKeyName(i), at);
            s.keys.push_back(at);
        }
    }
    s.outName = FieldPos{};
    s.pageNo = FieldPos{};
    s.pageEnd = FieldPos{};
    if (s.hasOutItem) locate(s.outItem, s.outName);
    if (!s.pageNoItem.empty()) locate(s.pageNoItem, s.pageNo);
    if (s.hasPageEndItem) locate(s.pageEndItem, s.pageEnd);
}

int CdbDbLink::OpenNextData(CNameList* files) {
    CdbBufFile& reader = Reader();
    if (reader.IsOpen()) return 0;
    LocateFields();
    const char* name = files ? files->GetNextName(1) : nullptr;
    if (reader.Open(name) != 0) {
        static const std::string what = AnsiText("データ");
        return OpenError(1221, what.c_str(), name ? name : "");
    }
    m_pState->itemCursor = 0;
    m_pState->lastColumn = -1;
    m_pState->dataErrorReported = false;
    return 0;
}

int CdbDbLink::OpenData(const char* name) {
    CdbBufFile& reader = Reader();
    LocateFields();
    if (!reader.IsTextMode()) reader.CloseData();
    if (reader.Open(name) != 0) {
        static const std::string what = AnsiText("データ");
        return OpenError(1221, what.c_str(), name ? name : "");
    }
    m_pState->itemCursor = 0;
    m_pState->lastColumn = -1;
    m_pState->dataErrorReported = false;
    return 0;
}

void CdbDbLink::SetText(std::string_view text) {
    Reader().SetText(text);
    LocateFields();
    m_pState->dataErrorReported = false;
    m_pState->inMemory = true;
    m_pState->itemCursor = 0;
    m_pState->lastColumn = -1;
}

void CdbDbLink::CloseData() {
    if (m_pState->reader) m_pState->reader->CloseData();
}

int CdbDbLink::IsEof() const { return m_pState->reader && m_pState->reader->IsEof() ? 1 : 0; }

bool CdbDbLink::HasRecord() { return m_pState->reader && m_pState->reader->HasRecord(); }

bool CdbDbLink::HasDataError() const { return m_pState->reader && m_pState->reader->HasDataError(); }

int CdbDbLink::TakeDataError() {
    CDbLinkState& s = *m_pState;
    if (!s.reader || !s.reader->HasDataError() || s.dataErrorReported) return 0;
    s.dataErrorReported = true;
    static const std::string what = AnsiText("データ");
    static const std::string text = AnsiText("16MBを越える行または項目があります");
    return ExecError(kDbLevelDataError, what.c_str(), text.c_str());
}

int CdbDbLink::NextRecord() {
    m_pState->lastColumn = -1;
    return Reader().NextRecord(m_pState->format.IsFixed(), m_pState->format.GetRecLen());
}

void CdbDbLink::RewindRecord() {
    m_pState->lastColumn = -1;
    if (m_pState->reader) m_pState->reader->RewindRecord();
}

// --- counters ------------------------------------------------------------------------

int CdbDbLink::IncRecNo() {
    CDbLinkState& s = *m_pState;
    ++s.recNo;
    g_ErrLog.m_Recnum = s.recNo + s.passed;
    return s.recNo > s.maxRec ? 1 : 0;
}

void CdbDbLink::UncountRecord() {
    CDbLinkState& s = *m_pState;
    if (s.recNo > 0) --s.recNo;
    g_ErrLog.m_Recnum = s.recNo + s.passed;
}

void CdbDbLink::NoteValueNotUtf8(const std::string& itemName) {
    CDbLinkState& s = *m_pState;
    const int record = s.recNo + s.passed;
    if (s.notUtf8Record == record) return;
    s.notUtf8Record = record;
    static const std::string what = AnsiText("UTF-8ではない項目値");
    ExecError(kLevelNoted, what.c_str(), LogText(itemName).c_str());
}

int CdbDbLink::IsBeforeBegRec() const { return m_pState->recNo < m_pState->begRec ? 1 : 0; }
void CdbDbLink::ResetRecInPage() { m_pState->recInPage = 0; }
int CdbDbLink::IncRecInPage() { return ++m_pState->recInPage; }
void CdbDbLink::CountLaidOut() { ++m_pState->laidOut; }
int CdbDbLink::GetLaidOut() const { return m_pState->laidOut; }

// --- reading a record ----------------------------------------------------------------

void CdbDbLink::ResetItemCursor() {
    m_pState->itemCursor = 0;
    m_pState->lastColumn = -1;
}

int CdbDbLink::GetNextItem(std::string& name, const char** value) {
    CDbLinkState& s = *m_pState;
    const CDbRecFormat& f = s.format;
    const int count = f.GetItemCount();
    // Empty entries stand for positions that are not read.
    while (s.itemCursor < count && f.GetName(s.itemCursor) == nullptr) ++s.itemCursor;
    if (s.itemCursor >= count) return 0;
    const int k = s.itemCursor;
    name = *f.GetName(k);
    CdbBufFile& reader = Reader();

    const char* field = nullptr;
    if (f.IsFixed()) {
        int from = 0;
        int to = 0;
        f.GetSlice(k, &from, &to);
        field = reader.GetSlice(from, to, NullModeZeros());
        // In FIXED1 the entry after a named one only closes its slice.
        s.itemCursor += f.GetType() == kRecFixed1 ? 2 : 1;
    } else {
        const int column = f.GetColumn(k);
        if (s.lastColumn < 0) reader.GoToRecordStart();
        const int skip = column - s.lastColumn - 1;
        int r = 0;
        if (skip > 0) r = reader.SkipFields(f.GetSep(), f.GetQuote(), skip);
        if (r != kDbDataEnd) field = reader.ReadField(f.GetSep(), f.GetQuote());
        s.lastColumn = column;
        s.itemCursor += 1;
    }

    const std::string_view raw = field ? std::string_view(field, reader.FieldLength()) : std::string_view();
    if (s.exgCode) {
        s.exgCode->ConvStr(s.value, raw);
    } else {
        s.value.assign(raw);
    }
    *value = s.value.c_str();
    return 1;
}

// The CSV field at column pos of the current record, read from the record
// start; the reader returns to the record start. 0 with the field in out
// (empty when the record is shorter); 2 when the data ends before the
// record begins. A last line without a line end reads as it does with one:
// a field behind its last separator, or beyond its end, is there, empty.
int CdbDbLink::ReadCsvField(int pos, std::string& out) {
    const CDbRecFormat& f = m_pState->format;
    CdbBufFile& reader = Reader();
    out.clear();
    reader.GoToRecordStart();
    const int skipped = pos > 0 ? reader.SkipFields(f.GetSep(), f.GetQuote(), pos) : 0;
    const char* field = skipped == kDbDataEnd ? nullptr : reader.ReadField(f.GetSep(), f.GetQuote());
    if (field) out.assign(field, reader.FieldLength());
    reader.GoToRecordStart();
    if (field) return 0;
    // The data ended before the field: the record has begun when its first
    // field can be read.
    const bool begun = pos > 0 && reader.ReadField(f.GetSep(), f.GetQuote()) != nullptr;
    reader.GoToRecordStart();
    return begun ? 0 : kDbDataEnd;
}

// The field at a located place, without surrounding blanks: 0, or 1 when
// the data has ended. An empty fixed slice is an empty value, as an empty
// CSV field is.
int CdbDbLink::ReadFieldAt(int pos, int len, std::string& out) {
    const CDbRecFormat& f = m_pState->format;
    CdbBufFile& reader = Reader();
    const char* field = nullptr;
    if (f.IsFixed()) {
        field = reader.GetSlice(pos, pos + len, NullModeZeros());
        if (!field) {
            if (int e = TakeDataError()) return e;
            return 1;
        }
        out.assign(field, reader.FieldLength());
    } else if (ReadCsvField(pos, out) != 0) {
        m_pState->lastColumn = -1;
        if (int e = TakeDataError()) return e;
        return 1;
    }
    m_pState->lastColumn = -1;
    TrimBlanks(out);
    return 0;
}

int CdbDbLink::ReadRecHead(int* pageNo) {
    CDbLinkState& s = *m_pState;
    std::string v;
    if (s.pageNo.found) {
        if (int r = ReadFieldAt(s.pageNo.pos, s.pageNo.len, v)) return r;
        if (pageNo) *pageNo = std::atoi(v.c_str());
    }
    if (!s.hasPageEndItem || !s.pageEnd.found) return 0;
    if (int r = ReadFieldAt(s.pageEnd.pos, s.pageEnd.len, v)) return r;
    return v.empty() ? kDbPageEnd : 0;
}

void CdbDbLink::PassRecord() {
    ++m_pState->passed;
    NextRecord();
}

int CdbDbLink::RefuseRecord(const std::string& what, std::string_view value, std::string_view tail) {
    // The record's own number: it was never counted.
    g_ErrLog.m_Recnum = NextRecordNumber();
    PassRecord();
    // The log is in the ANSI code page, as the record's text is not.
    std::string text = LogText(value);
    text.append(tail);
    const int r = ExecError(-99, what.c_str(), text.c_str());
    // The record is on no page: the run goes on with the next one, and
    // fails at its end as for every record left out -- unless the
    // definition asked for errors to be only logged (ERRMODE 1000).
    if (r != 0) ++g_ErrLog.m_nRecordsLeftOut;
    return r;
}

int CdbDbLink::SkipRecordWithError(const std::string& what, std::string_view value, std::string_view tail,
                                   int code) {
    RefuseRecord(what, value, tail);
    return code;
}

int CdbDbLink::GetDefItemName(std::string& key) {
    CDbLinkState& s = *m_pState;
    key.clear();
    if (!s.defPtrn) return 0;
    if (s.keys.size() != static_cast<size_t>(s.defPtrn->GetKeyCount())) LocateFields();
    const CDbRecFormat& f = s.format;
    CdbBufFile& reader = Reader();
    std::string csvField;
    for (const FieldPos& at : s.keys) {
        if (f.IsFixed()) {
            const char* field = reader.GetSlice(at.pos, at.pos + at.len, NullModeZeros());
            if (!field) {
                if (int e = TakeDataError()) return e;
                return kDbDataEnd;
            }
            // An empty slice keeps the key's width, as far as any real
            // record could reach.
            if (reader.FieldLength() == 0) {
                key.append(static_cast<size_t>(std::min<int64_t>(at.len, CdbBufFile::kMaxLineBytes)), ' ');
            } else {
                key.append(field, reader.FieldLength());
            }
        } else {
            // A record too short to hold the key field has an empty field
            // there, as it has for items; only the end of the data ends.
            if (ReadCsvField(at.pos, csvField) != 0) {
                if (int e = TakeDataError()) return e;
                return kDbDataEnd;
            }
            if (csvField.empty()) key.push_back(' ');
            else key.append(csvField);
        }
    }
    s.lastColumn = -1;

    if (s.defPtrn->HasTable()) {
        const std::string* found = s.defPtrn->GetTable().SearchVal(key);
        if (!found) {
            static const std::string what = AnsiText("キーの値：");
            static const std::string notFound = AnsiText("が見つかりません");
            return SkipRecordWithError(what, key, notFound, kDbErrKeyNotFound);
        }
        key = *found;
    }
    return 0;
}

bool CdbDbLink::IsSafeOutName(const std::string& name) { return IsNameInsideFolder(name); }

int CdbDbLink::GetOutFileName(std::string& name) {
    CDbLinkState& s = *m_pState;
    name.clear();
    // Without OUTITEM the link names no file.
    if (!s.hasOutItem) return 0;
    const CDbRecFormat& f = s.format;
    CdbBufFile& reader = Reader();
    if (f.IsFixed()) {
        const char* field = reader.GetSlice(s.outName.pos, s.outName.pos + s.outName.len, NullModeZeros());
        if (!field) {
            if (int e = TakeDataError()) return e;
            return kDbDataEnd;
        }
        name.assign(field, reader.FieldLength());
    } else if (ReadCsvField(s.outName.pos, name) != 0) {
        if (int e = TakeDataError()) return e;
        return kDbDataEnd;
    }
    s.lastColumn = -1;
    TrimBlanks(name);
    // An empty name is an error for every record type: the record is
    // skipped and reported, never taken for the end of the data.
    if (name.empty()) {
        static const std::string what = AnsiText("出力ファイル名がnullです");
        return SkipRecordWithError(what, "", "", kDbErrOutName);
    }
    // A record value must not place the page file outside the output
    // folder.
    if (!IsSafeOutName(name)) {
        static const std::string what = AnsiText("出力ファイル名が不正です");
        const std::string bad = name;
        name.clear();
        return SkipRecordWithError(what, bad, "", kDbErrOutName);
    }
    return 0;
}
