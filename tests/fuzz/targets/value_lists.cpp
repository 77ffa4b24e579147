// Key/value tables read from a file (key tables, substitution tables, the
// dictionary), character lists (HENKEIFILE), the value files of SPECSTYLE
// (one value a line, or key,value lines), conditional substitutions and
// comparison chains. The first
// byte is the table's separator, the second chooses comparison flags; the
// first line is the text looked up, the rest the table file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/text/specific_style.h"
#include "recdata/codevallist.h"
#include "util/one_val_list.h"
#include "util/string_util.h"
#include "recdata/vallist.h"
#include "fuzz_input.h"
#include "run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const char sep = static_cast<char>(in.Byte());
    const std::uint8_t flags = in.Byte();
    const std::string text(in.Line());
    const std::string_view table = in.Rest();
    fuzz::StartRun();  // reports go to the error log in the current folder
    const std::string path = fuzz::ScratchPath("table.tbl");
    fuzz::WriteFile(path, table);

    CValList list;
    FUZZ_CHECK(list.ReadTbl(path.c_str(), sep) == 0);
    list.SearchVal(text);
    std::string out;
    list.GetVal(out, text);
    list.SearchInStr(text);
    std::string replaced = text;
    list.ReplaceAll(replaced);
    CValList copy;
    list.CopyTo(&copy);

    // The table's lines as conditions of every type, tried on the text.
    CCondList conds;
    CCodeValList chain;
    std::vector<std::string> tokens;
    std::vector<const char*> tokenPtrs;
    int type = flags % 11;
    static const int kCodes[] = {809, 810, 811, 812, 813};
    static const int kTypes[] = {kCvFirstByte, kCvInt, kCvDouble, 0};
    CCodeValList* tail = &chain;
    bool first = true;
    for (const CValList* node = &list; node && node->HasKey(); node = node->GetNext()) {
        conds.AddCond(node->GetKey(), node->GetValue(), type);
        type = (type + 1) % 11;
        int n = SplitByComma(node->GetValue(), tokens);
        tokenPtrs.clear();
        for (int i = 0; i < n; ++i) tokenPtrs.push_back(tokens[static_cast<std::size_t>(i)].c_str());
        tail = first ? &chain : static_cast<CCodeValList*>(tail->NewNext());
        first = false;
        const std::string& key = node->GetKey();
        tail->SetCond(kCodes[(key.empty() ? 0u : static_cast<unsigned char>(key[0])) % 5], n, tokenPtrs.data(),
                      kTypes[flags >> 6]);
    }
    C1ValList chars;
    FUZZ_CHECK(chars.ReadChars(path.c_str()) == 0);
    chars.SearchVal(text);
    FUZZ_CHECK(static_cast<std::size_t>(chars.SearchHead(text)) <= text.size());

    // The value file of a SPECSTYLE entry: read as lines, and as key,value
    // lines with TYPE 1; the entry found for the text, and copies.
    C1ValList lines;
    FUZZ_CHECK(ReadValueLines(path.c_str(), lines) == 0);
    FUZZ_CHECK(static_cast<std::size_t>(lines.SearchHead(text)) <= text.size());
    for (const char* type : {"1", "0"}) {
        CSpecificStyle spec;
        CDefParser parser;
        parser.SetStringAttr(ATR_FNAME, path);
        spec.SetAttr(&parser);
        parser.SetStringAttr(ATR_TYPE, type);
        spec.SetAttr(&parser);
        spec.Append(std::make_unique<CSpecificStyle>());
        FUZZ_CHECK(spec.ReadValueFile() == 0);
        const int len = spec.Select(text);
        FUZZ_CHECK(len >= 0 && static_cast<std::size_t>(len) <= text.size());
        FUZZ_CHECK((len > 0) == (spec.GetMatched() != nullptr));
        CSpecificStyle copy;
        spec.CopyChainTo(&copy);
        FUZZ_CHECK(copy.Select(text) == len);
    }

    conds.ChkCond(text, out);
    conds.SearchSubst(text);
    chain.ChkVal(text);
    return 0;
}
