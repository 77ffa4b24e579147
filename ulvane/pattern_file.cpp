/*
 * Reads the imposition pattern file line by line into the three pattern lists of CInfoLists. A
 * "<ARYLST", "<ARYPTRN" or "<BLKARY" line opens a fresh record, KEY=value lines fill whatever is
 * open, and a ">" line moves one open record into its list. ReadPatternKey gives each pair to the
 * first open record in the order ARYLST, ARYPTRN, BLKARY. Only a BLKARY TMB name with no ANSI form
 * stops the read with -6. After the file is closed, ARYLST lookup mode links each ARYLST to its
 * pattern and sheet by name.
 */
#include "pattern_file.h"

#include <memory>
#include <vector>

#include "job_log.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/codepage.h"
#include "platform/message_box.h"
#include "util/field_tokenizer.h"
#include "util/number_util.h"
#include "util/path_util.h"

namespace {

constexpr int kPatternBufSize = 8192;
constexpr int kPatternFileError = -6;

// The values of a comma list; a missing value reads as 0.
struct NumberList {
    explicit NumberList(std::string_view text) { SplitFieldsBytewise(text, fields, ','); }
    double Dbl(size_t i) const { return i < fields.size() ? StrToDbl(fields[i]) : 0.0; }
    int Int(size_t i) const { return i < fields.size() ? StrToInt(fields[i]) : 0; }
    std::vector<std::string> fields;
};

// Steps of one axis of NEW_PTRN: the values in pairs (a width and a gap),
// an odd last value a step by itself. The count of columns or rows is half
// the number of values, plus 1.
void ReadSteps(std::string_view text, std::vector<double>& steps, int& count) {
    NumberList values(text);
    steps.clear();
    const size_t n = values.fields.size();
    // Each step is a value plus the one after it. For "10,2,10,2,10" the steps are 12, 12 and 10,
    // the last value standing alone.
    for (size_t i = 0; i < n; i += 2) steps.push_back(values.Dbl(i) + (i + 1 < n ? values.Dbl(i + 1) : 0.0));
    // n/2+1 counts the same for an even list and the odd list one longer: "10,2" and "10,2,10"
    // both give 2.
    count = static_cast<int>(n / 2) + 1;
}

// Unknown keys are ignored, and a repeated key keeps its last value.
void ReadArayLstKey(CArayLst& r, const std::string& key, const std::string& value) {
    if (key == "NAME") r.m_strName = value;
    else if (key == "DATANUM") r.m_nDataNum = StrToInt(value);
    else if (key == "ARYPTRNREF") r.m_strPtrnRef = value;
    else if (key == "BLKARYREF") r.m_strBlkRef = value;
}

void ReadDataArayKey(CDataAray& r, const std::string& key, const std::string& value) {
    if (key == "NAME") {
        r.m_strName = value;
    } else if (key == "DATANUM") {
        r.m_nDataNum = StrToInt(value);
    } else if (key == "REPEATCNT") {
        r.m_nRepeatCnt = StrToInt(value);
    } else if (key == "DATAORDER") {
        NumberList values(value);
        // A later DATAORDER line replaces the whole order rather than adding to it.
        r.m_nDataOrder.clear();
        for (size_t i = 0; i < values.fields.size(); ++i) r.m_nDataOrder.push_back(values.Int(i));
    }
}

void NoteShortList(CBlkAray& r, const std::string& key, const NumberList& values, std::size_t needed) {
    // Only the first key that came short is kept; its missing values have still been read as 0.
    if (values.fields.size() < needed && r.m_strShortKey.empty()) r.m_strShortKey = key;
}

int ReadBlkArayKey(CBlkAray& r, const std::string& key, const std::string& value) {
    if (key == "NAME") {
        r.m_strName = value;
    } else if (key == "TMB") {
        // A name with a character CP932 cannot hold names no file: it fails
        // the read rather than naming another file with a blank in its place.
        std::string ansi;
        bool lossy = false;
        // Returning here leaves any earlier TMB value of the record in place.
        if (!platform::Utf8ToAnsi(value, ansi, &lossy) || lossy) return kPatternFileError;
        r.m_strTmb = ansi;
    } else if (key == "PTRN") {
        NumberList v(value);
        NoteShortList(r, key, v, 4);
        r.m_dPitchX = v.Dbl(0);
        r.m_nCols = v.Int(1);
        r.m_dPitchY = v.Dbl(2);
        r.m_nRows = v.Int(3);
    } else if (key == "NEW_PTRN") {
        const size_t semi = value.find(';');
        // Without ';' the line changes nothing, so the steps and m_nFreeGrid keep what they had.
        if (semi == std::string::npos) return 0;
        ReadSteps(std::string_view(value).substr(0, semi), r.m_stepX, r.m_nFreeCols);
        ReadSteps(std::string_view(value).substr(semi + 1), r.m_stepY, r.m_nFreeRows);
        // The free grid is marked only after both axes have been read.
        r.m_nFreeGrid = 1;
    } else if (key == "OFFSET" || key == "LOFFSET" || key == "PAPERSZ") {
        NumberList v(value);
        NoteShortList(r, key, v, 2);
        // OFFSET fills m_ofs, LOFFSET fills m_tmbOfs and PAPERSZ fills m_paper.
        UlvanePoint& p = key == "OFFSET" ? r.m_ofs : (key == "LOFFSET" ? r.m_tmbOfs : r.m_paper);
        p.x = v.Dbl(0);
        p.y = v.Dbl(1);
    }
    return 0;
}

// ARYLST records name their pattern and sheet; in ARYLST lookup mode they
// are linked to the first record of each name.
void LinkAryLsts(CInfoLists& lists) {
    // The vectors own their records through unique_ptr, so the raw pointers stored here stay valid
    // while the lists keep them. A name that matches nothing leaves the link as it was.
    for (auto& a : lists.m_aryLst) {
        for (auto& p : lists.m_dataAray)
            if (p->m_strName == a->m_strPtrnRef) {
                a->m_pPtrn = p.get();
                break;
            }
        for (auto& b : lists.m_blkAray)
            if (b->m_strName == a->m_strBlkRef) {
                a->m_pBlk = b.get();
                break;
            }
    }
}

}  // namespace

std::string PatternFilePath(const std::string& home) {
    // Explicit-folder mode ignores the Zov request and always names menptrn.dat.
    if (g_UlvState.explicitFolders) return g_UlvState.patternDir + "menptrn.dat";
    return home + (g_UlvState.zovRequest == 1 ? "pattern\\zovptrn.dat" : "pattern\\menptrn.dat");
}

int ReadPatternKey(PatternRecords& open, const std::string& key, const std::string& value) {
    // When records of more than one kind are open, ARYLST takes the key, then ARYPTRN, then
    // BLKARY.
    if (open.aryLst) ReadArayLstKey(*open.aryLst, key, value);
    else if (open.dataAray) ReadDataArayKey(*open.dataAray, key, value);
    else if (open.blkAray) return ReadBlkArayKey(*open.blkAray, key, value);
    return 0;
}

int ReadPatternFile(CInfoLists& lists, const std::string& home) {
    const std::string path = PatternFilePath(home);
    CBufFileVusk file(kPatternBufSize);
    if (!file.OpenRead(path.c_str())) {
        platform::MessageBoxAnsi(LogPath(path), DriverText("面付けデータオープンエラー"), platform::kMbOk);
        return kPatternFileError;
    }
    std::unique_ptr<CArayLst> aryLst;
    std::unique_ptr<CDataAray> dataAray;
    std::unique_ptr<CBlkAray> blkAray;
    std::string line, key, value;
    int result = 0;
    bool firstLine = true;
    try {
        while (file.ReadLineWithin(line, CBufFileVusk::kSettingsLineBound) == 0) {
            // Only the first line can carry the byte-order mark.
            if (firstLine) SkipByteOrderMark(line);
            firstLine = false;
            TrimComment(line);
            if (line == "<ARYLST") {
                // An opener met before ">" replaces the unclosed record of its kind, which is then
                // dropped.
                aryLst = std::make_unique<CArayLst>();
            } else if (line == "<ARYPTRN") {
                dataAray = std::make_unique<CDataAray>();
            } else if (line == "<BLKARY") {
                blkAray = std::make_unique<CBlkAray>();
            } else if (line == ">") {
                // A record is kept only when it is closed.
                if (aryLst) lists.m_aryLst.push_back(std::move(aryLst));
                else if (dataAray) lists.m_dataAray.push_back(std::move(dataAray));
                else if (blkAray) lists.m_blkAray.push_back(std::move(blkAray));
            } else if (GetNameValue(line, key, value, '=') == 1) {
                // Only borrowed pointers are passed; the unique_ptrs here keep ownership.
                PatternRecords open{aryLst.get(), dataAray.get(), blkAray.get()};
                if (ReadPatternKey(open, key, value) != 0) {
                    platform::MessageBoxAnsi(LogPath(path), DriverText("ShiftJIS変換に失敗"), platform::kMbOk);
                    result = kPatternFileError;
                    // Records closed before this line stay in the lists, and the ARYLST link below
                    // still runs.
                    break;
                }
            }
        }
    } catch (const platform::FileException&) {
        // A read error ends the file where it happened, as its end would.
    }
    // Records left open when the read ends are destroyed with their unique_ptrs and never reach
    // the lists.
    file.Close();
    // Linking waits until every record is read, so a pattern or sheet that comes after the ARYLST
    // naming it is still found.
    if (g_UlvState.aryLstMode) LinkAryLsts(lists);
    return result;
}
