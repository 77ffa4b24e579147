// Font table formats: the key:value table in its three forms, the font
// lists of both versions, the spacing table, the width cache
// ("TTFPITCH.ptb", read without a device context), the OpenType adjustment
// table and the character pitch adjustment. The first byte chooses the reader and
// its flags; the rest is the file's text. The loaded table is then asked the
// way the font functions ask it.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "run_state.h"
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/font_table_text.h"
#include "measure/opentype_adj.h"
#include "measure/width_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t choice = in.Byte();
    const std::string_view text = in.Rest();
    fuzz::StartRun();  // the pitch log goes to the current folder
    g_FontMap.Reset();
    g_nTableVersion = (choice & 0x80) ? 2 : 0;

    const int flags = ((choice & 0x10) ? 0x1 : 0) | ((choice & 0x20) ? 0x100 : 0);
    switch (choice & 0x7) {
        case 0: LoadKeyValueTable(text, flags, (choice & 0x40) ? 1 : 0); break;
        case 1: LoadFontList(text, (choice >> 4) & 0x3); break;
        case 2: LoadFontListV2(text, (choice >> 4) & 0x3); break;
        case 3:
            LoadKeyValueTable("1:a,A,ＭＳ 明朝\n2:b,B,Arial\n", 0, 0);
            ApplySpacePitch(text);
            break;
        case 4: {
            COpenTypeAdjTable table;
            table.LoadText(text);
            double scale = 0.0, vals[4] = {};
            for (const char* face : {"A", "ＭＳ 明朝", "*", ""}) {
                table.GetScale(face, &scale);
                table.GetVals(face, vals);
                table.GetStarValue(face, &scale);
            }
            break;
        }
        case 5: ParseCharPitchAdj(text); break;
        case 6: {
            LoadKeyValueTable("1:a,b,ＭＳ 明朝\n2:c,d,Arial\n3:e,f\n", 0, 0);
            const std::string path = fuzz::ScratchPath("TTFPITCH.ptb");
            fuzz::WriteFile(path, text);
            ReadWidthCache(nullptr, path.c_str());
            break;
        }
        default:
            for (const std::string& line : SplitTableLines(text)) FUZZ_CHECK(line.size() <= 511);
            IsFontListText(text);
            FontTableNameKind(text);
            break;
    }

    std::string out;
    double pitch = 0.0;
    for (const auto& [key, entry] : g_FontMap.Entries()) {
        NewSearchFnt(key.c_str(), out, 0);
        NewSearchFnt(key.c_str(), out, 1);
        GetEpsFontName(key.c_str(), out);
        ChkSameFont(key.c_str(), "1", 0);
        ChkSameFont(key.c_str(), "1", 1);
        for (unsigned c : {0x00u, 0x20u, 0x41u, 0x7Fu, 0x80u, 0xFFu}) {
            GetCharWidth128(*entry, static_cast<unsigned char>(c));
            g_FontMap.GetCurPitch(entry->m_strName, static_cast<unsigned char>(c), &pitch, 0);
        }
        g_FontMap.FindByName(entry->m_strName);
        g_FontMap.FindByAltName(entry->m_strAltName);
        g_FontMap.MarkUsed(entry->m_strName);
    }
    g_FontMap.CollectUsed();
    GetHankakuStr(out);
    SearchFontNo(1, out, 0);
    GetCurFntRate();
    g_FontMap.Reset();
    return 0;
}
