#include "layout/page/cdb_page.h"

#include <cstdio>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "geometry/cmyk_color.h"
#include "geometry/dbl_point.h"
#include "layout/block/cdb_block_ref.h"
#include "layout/page/blk_ary_list.h"
#include "layout/page/cat_layout_file.h"
#include "layout/page/cdb_hasira_ref.h"
#include "layout/page/cdb_nonburu_ref.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/rules/cdb_keisen.h"
#include "pagefile/out_file_vusk.h"
#include "recdata/dblink.h"
#include "util/name_list.h"
#include "util/number_util.h"
#include "util/path_util.h"

namespace {

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIntConversion(char c)
{
    return c == 'd' || c == 'i' || c == 'u' || c == 'o' || c == 'x' || c == 'X';
}

// One conversion starting at format[i] == '%': its text without length
// modifiers, and the position after it; false when it is not an integer
// conversion.
bool ScanConversion(const std::string& format, size_t& i, std::string& spec)
{
    spec = "%";
    size_t j = i + 1;
    while (j < format.size() && IsFlag(format[j])) spec += format[j++];
    while (j < format.size() && IsDigit(format[j])) spec += format[j++];
    if (j < format.size() && format[j] == '.') {
        spec += format[j++];
        while (j < format.size() && IsDigit(format[j])) spec += format[j++];
    }
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
    if (j >= format.size() || !IsIntConversion(format[j])) return false;
    spec += format[j];
    i = j + 1;
    return spec.size() < 32;
}

}  // namespace

bool IsPageNameFormat(const std::string& format)
{
    int conversions = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            i += 2;
            continue;
        }
        std::string spec;
        if (!ScanConversion(format, i, spec)) return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string FormatPageName(const std::string& format, int pageNo)
{
    std::string out;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        std::string spec;
        if (!ScanConversion(format, i, spec)) break;
        // The width of the conversion comes from the definition: the text is
        // sized to what the conversion writes.
        const int n = std::snprintf(nullptr, 0, spec.c_str(), pageNo);
        if (n <= 0) continue;
        std::string piece(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(piece.data(), piece.size(), spec.c_str(), pageNo);
        piece.resize(static_cast<size_t>(n));
        out += piece;
    }
    return out;
}

CdbPage::CdbPage() : CdbBox(kKindPage)
{
    SetVAlign('B');
    SetHAlign('L');
}

CdbPage::~CdbPage()
{
    delete m_pBlockRef;
    delete m_pNonburu;
    delete m_pHasira;
    delete m_pBlkAryList;
}

int CdbPage::SetAttr(CDefParser* parser)
{
    const int code = parser->Code();
    if (parser->BlockKind() == BLOCK_ORDINARY) {
        if (code == CMD_BLOCKREF) {
            CdbDefBase* target;
            if (!m_pBlockRef) {
                m_pBlockRef = new CdbBlockRef;
                m_pBlockRef->SetParent(this);
                target = m_pBlockRef;
            } else {
                // A further BLOCKREF joins the chain of the first.
                target = m_pBlockRef->GetNestedTarget();
            }
            parser->PushObj(target);
            return 0;
        }
        if (code == CMD_NONBURUREF || code == CMD_HASIRAREF) {
            parser->PushObj(NestedPageEntry(code));
            return 0;
        }
        if (code == CMD_KEISEN || code == CMD_KAKOMIKEI) {
            parser->PushObj(m_Keisen.Open(code, this));
            return 0;
        }
        if (code == CMD_LAYOUT) {
            parser->PushObj(CatLayoutFile::Open(m_pLayout, this));
            return 0;
        }
        return 0;
    }
    if (code == CMD_NEXT) {
        // The parser's continuation step: a page has no continuation
        // object, so the lines up to the page's ">" reach no object.
        parser->SetNestedTop();
        return 0;
    }
    if (code == ATR_OUTFILE && parser->Value() && !IsPageNameFormat(parser->Value())) {
        // The format is formatted with the page number alone; a format that
        // asks for anything else is refused.
        parser->DefError();
        return 0;
    }
    std::vector<std::string> tokens;
    for (int i = 0; i < parser->TokCount(); ++i) tokens.emplace_back(parser->Tok(i));
    if (ApplyPageAttr(code, parser->Value(), static_cast<int>(tokens.size()), tokens.data())) {
        return 0;
    }
    return CdbBox::SetAttr(parser);
}

int CdbPage::ApplyPageAttr(int code, const char* value, int nTok, const std::string* tokens)
{
    std::string text = value ? value : "";
    // A single value comes as the text when the line was not split.
    auto token = [&](int i) -> std::string {
        if (i < nTok) return tokens[i];
        return i == 0 && nTok == 0 ? text : std::string();
    };
    switch (code) {
    case ATR_DBFILE:
    case ATR_FNAME:
        if (!m_pDataFiles) m_pDataFiles = std::make_unique<CNameList>();
        m_pDataFiles->AddName(AnsiPath(text));
        return 1;
    case ATR_PAGENO:
        m_nFirstPage = m_nLastPage = std::atoi(token(0).c_str());
        if (nTok > 1) m_nLastPage = std::atoi(token(1).c_str());
        return 1;
    case ATR_OUTFILE: m_pszOutFile = text; return 1;
    case ATR_OUTPATH: m_pszOutPath = text; return 1;
    case ATR_NOITEMS: g_PrgMode.m_nNoItems = static_cast<int16_t>(std::atoi(text.c_str())); return 1;
    case ATR_PAGEOFST:
        m_nPageOfst = 1;
        for (int i = 0; i < 4; ++i) m_dPageOfst[i] = CalcExpr(token(i));
        return 1;
    case ATR_ARYITEM: m_pszAryItem = text; return 1;
    case ATR_BLKARYREF:
        if (!m_pBlkAryList) m_pBlkAryList = new CBlkAryList;
        m_pBlkAryList->AddName(text);
        return 1;
    default: return 0;
    }
}

int CdbPage::SetDefPtr(CatDefTemp* registry)
{
    CNameList::ResetCursor();
    // Ruled lines the definition declared at top level join the page's.
    if (registry) {
        while (CdbDefBase* obj = registry->GetNextKeisen()) {
            if (auto* rule = dynamic_cast<CdbKeisen*>(obj)) {
                rule->SetParent(this);
                m_Keisen.Append(rule);
            } else {
                delete obj;
            }
        }
    }
    if (!m_pBlockRef) return ObjectError(1200, 0, "SetDefPtr");
    if (const int r = m_pBlockRef->SetDefPtr(registry, this)) return r;
    if (m_pNonburu && m_pNonburu->SetDefPtr(registry, this) != 0) return -1;
    if (m_pBlkAryList && m_pBlkAryList->SetDefPtr(registry) != 0) return -1;
    return 0;
}

CdbDefBase* CdbPage::NestedPageEntry(int code)
{
    // The first command makes the entry; later ones continue its chain.
    if (code == CMD_NONBURUREF) {
        if (m_pNonburu) return m_pNonburu->GetNestedTarget();
        m_pNonburu = new CdbNonburuRef;
        m_pNonburu->SetParent(this);
        return m_pNonburu;
    }
    if (m_pHasira) return m_pHasira->GetNestedTarget();
    m_pHasira = new CdbHasiraRef;
    m_pHasira->SetParent(this);
    return m_pHasira;
}

int CdbPage::NextOutName(std::string& name)
{
    // OUTPATH, OUTFILE and a record's name are UTF-8 text; the page's name
    // is a path in the ANSI code page, as the host's fixed name is.
    name = m_pszOutPath;
    m_bNamedByRecord = false;
    // A record-supplied name (OUTITEM) comes from the block reference; a
    // page without one numbers its files.
    if (m_pBlockRef) {
        std::string recordName;
        const int r = m_pBlockRef->GetOutFileName(recordName);
        if (r == 1) {
            name = AnsiPath(name + recordName);
            m_strCurName = GetFileName(name);
            m_bNamedByRecord = true;
            return 0;
        }
        if (r != 0) return r;
    }
    const int64_t next =
        m_nCurPage == 0 ? (m_nFirstPage != 0 ? m_nFirstPage : 1) : static_cast<int64_t>(m_nCurPage) + 1;
    if (next > m_nLastPage) return 1;
    m_nPrevPage = m_nCurPage;
    m_nCurPage = static_cast<int32_t>(next);
    if (!g_PrgMode.m_pszFixOutName.empty()) {
        name = g_PrgMode.m_pszFixOutName;
    } else if (!m_pszOutFile.empty()) {
        name = AnsiPath(name + FormatPageName(m_pszOutFile, m_nCurPage));
    } else {
        // Without OUTFILE, a fixed or a record name the page number names
        // the file.
        name = AnsiPath(name + std::to_string(m_nCurPage) + ".UTF");
    }
    m_strCurName = GetFileName(name);
    return 0;
}

void CdbPage::GiveBackPageNumber()
{
    if (!m_bNamedByRecord) m_nCurPage = m_nPrevPage;
}

int CdbPage::ReportRecordsLeft()
{
    // Item mode: the host's call asked for a page that the range no longer
    // has. Otherwise the record the data holds next, if any (no record is
    // read with NOITEMS).
    if (!g_PrgMode.m_cVuskMode) {
        const int record = m_pBlockRef && !g_PrgMode.m_nNoItems ? m_pBlockRef->NextRecordLeft() : 0;
        if (record <= 0) return record;
        g_ErrLog.m_Recnum = record;
    }
    static const std::string what = AnsiText("ページ番号が最終ページを越えました");
    return ExecError(kLevelRecordsLeft, what.c_str(), std::to_string(m_nLastPage).c_str());
}

int CdbPage::RefuseNamedRecord()
{
    return m_pBlockRef ? m_pBlockRef->RefuseOutName() : 0;
}

int CdbPage::WriteHeader()
{
    double w = m_HostSize[0], h = m_HostSize[1];
    if (w == 0.0 && h == 0.0) {
        CDblPoint size;
        GetSize(&size);
        w = size.x + g_PrgMode.m_dOfs[0];
        h = size.y + g_PrgMode.m_dOfs[1];
    }
    int r = g_OutFile.WriteLine("<HD PSIZE=" + DblToStr(w, 0) + "," + DblToStr(h, 0) + ">");
    if (r == 0 && g_PrgMode.m_cTPos == 2) r = g_OutFile.WriteLine("<HD TPOS=0>");
    if (r == 0) r = g_OutFile.WriteLine(g_nColorMode == 1 ? "<HD RGB=1>" : "<HD RGB=0>");
    return r;
}

int CdbPage::OutputPage(const std::string& name)
{
    m_bHeldRecord = false;
    if (m_bOnSheet) {
        SetCurSize(&m_SizeBeforeSheet);
        m_bOnSheet = false;
    }
    int r = WriteHeader();
    if (r != 0) return r;
    // The area fills of the page's rules lie beneath everything the page
    // holds (its forms too), their lines over it.
    if ((r = m_Keisen.Output(CdbKeisen::Layer::kAreas)) != 0) return r;
    // The forms that lie under the page (their placing logs its own
    // failures; a negative answer would end the page).
    if (m_pLayout && m_pLayout->Output(CDblPoint(), 1, 1) < 0) return -1112;
    // The placement loop belongs to the block reference; a page without one
    // has nothing to lay out (SetDefPtr has refused it already).
    if (!m_pBlockRef) return ObjectError(1200, 0, "OutputPage");
    int pageNo = 0;
    CdbDefBase* lastPattern = nullptr;
    const int laidOut = m_pBlockRef->RecordsLaidOut();
    const int status = m_pBlockRef->PlaceBlocks(&pageNo, &lastPattern);
    m_bHeldRecord = m_pBlockRef->RecordsLaidOut() != laidOut;
    // A record whose key names no block ends the page as a failure.
    if (status == -90) return g_PrgMode.m_cApSelect ? -200 : -100;
    if (status < 0) return status;
    if (const int r = m_Keisen.Output(CdbKeisen::Layer::kLines)) return r;
    if (m_pNonburu) {
        if (pageNo == 0) pageNo = m_nCurPage;
        if (const int r = m_pNonburu->Output(pageNo)) return r;
    }
    if (m_pBlkAryList) {
        const int r = ImposePage(name, lastPattern);
        if (r == 1) return status;
        if (r != 0) return r;
    }
    // The running head's result does not end the page.
    if (m_pHasira) m_pHasira->Output(lastPattern);
    // The layout files marked LAST lie over everything the page holds.
    if (m_pLayout) m_pLayout->Output(CDblPoint(), 0, 1);
    return status;
}

int CdbPage::ImposePage(const std::string& name, CdbDefBase* lastPattern)
{
    CDblPoint defined;
    GetBaseSize(&defined);
    // A square page counts as landscape.
    int portrait = defined.y > defined.x ? 1 : 0;
    std::string selection;
    auto* pattern = dynamic_cast<CdbItemPtrn*>(lastPattern);
    if (!m_pszAryItem.empty() && pattern) {
        if (pattern->GetItems()->GetDbValue(m_pszAryItem.c_str(), selection) != 0) selection.clear();
    }
    CDblPoint sheet;
    const int r = m_pBlkAryList->Impose(name, selection, &sheet, portrait, defined);
    if (r == 0) {
        GetSize(&m_SizeBeforeSheet);
        m_bOnSheet = true;
        SetCurSize(&sheet);
    }
    return r;
}

int CdbPage::GetMaxLimit(CDblPoint* out)
{
    GetSize(out);
    if (const std::array<double, 4>* margin = GetMargin()) {
        out->x -= (*margin)[0] + (*margin)[1];
        out->y -= (*margin)[2] + (*margin)[3];
    }
    return 0;
}

int CdbPage::GetAbsPos(CDblPoint* out)
{
    out->x = 0.0;
    out->y = 0.0;
    return 0;
}

void CdbPage::SetDataFileList()
{
    if (!g_PrgMode.m_pszDataFile.empty()) {
        m_pDataFiles = std::make_unique<CNameList>();
        m_pDataFiles->AddName(g_PrgMode.m_pszDataFile);
    }
    if (m_pDataFiles && m_pBlockRef) m_pBlockRef->SetDataFileList(m_pDataFiles.get());
}

void CdbPage::SetPageSize(const double size[2])
{
    m_HostSize[0] = size[0];
    m_HostSize[1] = size[1];
}

CdbDbLink* CdbPage::GetLink() const
{
    return m_pBlockRef ? m_pBlockRef->GetLink() : nullptr;
}

int CdbPage::IsBeforeBegRec()
{
    CdbDbLink* link = GetLink();
    return link ? link->IsBeforeBegRec() : 0;
}

int CdbPage::IsDataEnd()
{
    CdbDbLink* link = GetLink();
    return link ? link->IsEof() : 0;
}

void CdbPage::CloseDataFile()
{
    if (CdbDbLink* link = GetLink()) link->CloseData();
}

int CdbPage::HasNextDataFile()
{
    CatPosList* pos = m_pBlockRef ? m_pBlockRef->GetPositions() : nullptr;
    CNameList* files = pos ? pos->GetDataFiles() : nullptr;
    return files && files->GetNextName(0) ? 1 : 0;
}

int CdbPage::CheckHostRecord()
{
    return m_pBlockRef ? m_pBlockRef->CheckHostRecord() : 0;
}

int CdbPage::SetRecordText(const char* text)
{
    CdbDbLink* link = GetLink();
    if (!link) return -1220;
    link->SetText(text);
    return 0;
}

int CdbPage::SetItemInfo(iteminfo* items, int n, int pass)
{
    if (!m_pBlockRef) return -1;
    return m_pBlockRef->SetItemInfo(items, n, pass);
}
