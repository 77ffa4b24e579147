// Key/value tables read from a file (key tables, substitution tables, the
// dictionary), character lists (HENKEIFILE), conditional substitutions and
// comparison chains. The first
// byte is the table's separator, the second chooses comparison flags; the
// first line is the text looked up, the rest the table file.
#include <cstdint>
#include <string>
#include <vector>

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

    conds.ChkCond(text, out);
    conds.SearchSubst(text);
    chain.ChkVal(text);
    return 0;
}
