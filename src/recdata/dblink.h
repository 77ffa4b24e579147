// The record data link (DBLINKDEF): how a record is cut into named items,
// which item names the output file, which items form the record's key and
// which item carries the page number or marks a page end; it reads the
// records of its data files (or of a text held in memory) one by one.
//
// Every reference to a data link reads through the same open file, record
// position and record counter. The registry hands the first reference the
// link itself and every later one its Clone; here a clone is a second handle
// on the same shared reading state, so each referrer owns (and deletes) its
// own handle and the state goes when the last handle goes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "definition/def_base.h"

class CNameList;
class CdbBufFile;
class CdbDefPtrn;
class CExgCodeTable;
class CDbRecFormat;
struct CDbLinkState;

// Statuses of the reading operations besides 0 and negative error codes.
enum : int {
    kDbRecordEnd = 1,  // the record ended, or an empty field
    kDbDataEnd = 2,    // no record left
    kDbPageEnd = 20,   // the data asks for a page end after this record
    kDbErrKeyNotFound = -1223,
    kDbErrOutName = -1224,
    kDbLevelDataError = 1222,  // a line or field past the reader's bound
};

class CdbDbLink : public CdbDefBase {
public:
    CdbDbLink();
    ~CdbDbLink() override;

    // Another handle on this link's shared state (see above).
    CdbDefBase* Clone() override;
    // Whether other reads the same records (a clone of this link, or this
    // link itself).
    bool SameReading(const CdbDbLink* other) const { return other && other->m_pState == m_pState; }
    CdbDefBase* CopyTo(CdbDefBase* dst) override;
    // A link that cuts records as this one does (format, code table, key
    // table, special items, BEGREC and MAXREC) but reads through a state of
    // its own: no file open, record counter 0.
    std::unique_ptr<CdbDbLink> NewReader();
    int SetAttr(CDefParser* parser) override;

    // --- data files -----------------------------------------------------------
    // When no file is open: opens the next name of files (the shared name
    // cursor moves on). 0, or the result of the open-error report (level
    // 1221, "データ").
    int OpenNextData(CNameList* files);
    // Opens name anew (sheet items read a file from its first record).
    int OpenData(const char* name);
    // The records come from text (the host's in-memory record); null is an
    // empty text.
    void SetText(std::string_view text);
    void SetText(const char* text) { SetText(std::string_view(text ? text : "")); }
    void CloseData();
    int IsEof() const;
    // Whether the open data (file or text) holds a record at the reading
    // position that has not been read to its end.
    bool HasRecord();
    int NextRecord();
    // Back to the start of the current record, to read it again.
    void RewindRecord();

    // --- counters ---------------------------------------------------------------
    // Counts a record (the error log's record number follows); 1 when the
    // count passes MAXREC.
    int IncRecNo();
    // Takes back the count of a read that met the end of the data instead
    // of a record.
    void UncountRecord();
    // The engine's text is UTF-8: a value in another encoding (a data file
    // saved in CP932) is laid out as it stands, but the log names its
    // record and item, once however often the record is read, so that the
    // user learns why its page shows wrong characters.
    void NoteValueNotUtf8(const std::string& itemName);
    int IsBeforeBegRec() const;
    void ResetRecInPage();
    int IncRecInPage();
    // Records laid out (or left out, logged) through this link so far in
    // the run: a page knows by it whether it took any.
    void CountLaidOut();
    int GetLaidOut() const;

    // --- reading a record ---------------------------------------------------------
    int GetFixedType() const;
    void ResetItemCursor();
    // The next named item of the record: 1 with name and value (the value
    // after code conversion, empty when the data has ended), 0 when the
    // record has no further item.
    int GetNextItem(std::string& name, const char** value);
    // Page number and page end of the record: 0, 20 when the page ends
    // after this record, 1 at the end of the data.
    int ReadRecHead(int* pageNo);
    // The record's key (translated through the key table when there is
    // one): 0, 2 at the end of the data, -1223 when the table lacks it.
    int GetDefItemName(std::string& key);
    // The record's output name: 0 (an empty name without OUTITEM), 2 at
    // the end of the data, -1224 (record skipped, error logged) when it is
    // empty or would leave the output folder.
    int GetOutFileName(std::string& name);
    // 0 when name is an item of the link or begins with "@DUMMY", else -1.
    int ChkItemName(const char* name) const;
    // The data held a line or field longer than any real record: the data
    // has ended there. The first call after that reports it (execution
    // error 1222) and gives the report's result; otherwise 0. The reads of
    // keys, output names and record heads call it themselves; the reading
    // of items and NextRecord leave it to their caller.
    int TakeDataError();
    bool HasDataError() const;

    // --- what the definition said ------------------------------------------------
    bool HasDefItem() const;
    bool HasOutItem() const;
    int IsInMemory() const;
    int GetRecNo() const;
    // The number of the record at the reading position, counted from 1
    // over the records read or passed so far.
    int NextRecordNumber() const;
    // Passes the record at the reading position without laying it out;
    // it keeps its number (the records after it count on from it).
    void PassRecord();
    // Passes the record at the reading position and reports it: an
    // execution error with the record's own number, the text what and
    // value (record text, UTF-8, shown in the ANSI code page) followed by
    // tail. The record is counted as left out of its page unless the
    // report only logged it (ERRMODE 1000). The report's result.
    int RefuseRecord(const std::string& what, std::string_view value, std::string_view tail = {});
    int GetRecInPage() const;
    int GetMaxRec() const;
    int GetBegRec() const;
    const CDbRecFormat& GetFormat() const;
    CdbDefPtrn* GetDefPtrn() const;
    CExgCodeTable* GetExgCodeTable() const;
    // Whether two handles share one link.
    bool SharesStateWith(const CdbDbLink& other) const { return m_pState == other.m_pState; }

    // Whether a value read from a record may name an output file: relative,
    // without a ".." component (and so never outside the output folder).
    static bool IsSafeOutName(const std::string& name);

private:
    CdbBufFile& Reader();
    void LocateFields();
    int ReadFieldAt(int pos, int len, std::string& out);
    int ReadCsvField(int pos, std::string& out);
    int SkipRecordWithError(const std::string& what, std::string_view value, std::string_view tail, int code);

    std::shared_ptr<CDbLinkState> m_pState;
};
