/*
 * Collects the names of the files a run reads and tells whether a path is one of them. RunInputs
 * gathers the definition files, the data file, the root page's data files, the pitch table's
 * files, the figure files, the table and the kinsoku, dictionary, henkei and jidori files. Names
 * that are empty or unset are skipped. RunInputAt then compares a path with each name through
 * NamesOneFile.
 */
#include "control/run_files.h"

#include <vector>

#include "control/prg_mode.h"
#include "control/run_state.h"
#include "layout/page/cdb_page.h"
#include "measure/pitch_table.h"
#include "platform/file_system.h"
#include "util/name_list.h"

namespace {

void AddName(std::vector<std::string>& names, const std::string& name)
{
    if (!name.empty()) names.push_back(name);
}

void AddName(std::vector<std::string>& names, const OptName& name)
{
    if (name.set) AddName(names, name.value);
}

// Duplicates are kept. The order only decides which spelling RunInputAt returns when several names
// reach the same file.
std::vector<std::string> RunInputs()
{
    std::vector<std::string> names = g_PrgMode.m_DefFiles;
    AddName(names, g_PrgMode.m_pszDataFile);
    if (g_pRootPage) {
        if (CNameList* files = g_pRootPage->GetDataFiles()) {
            for (CNameList* n = files->GetHead(); n; n = n->GetNext()) AddName(names, n->GetName());
        }
    }
    AddName(names, g_PTbl.FontTableFile());
    AddName(names, g_PTbl.AsciiPitchFile());
    AddName(names, g_PTbl.AsciiPitchFile2());
    AddName(names, g_PTbl.SpaceTableFile());
    for (int i = 0; i < 2; ++i) {
        AddName(names, g_PTbl.KanaPitchFile(i));
        AddName(names, g_PTbl.SujiPitchFile(i));
        AddName(names, g_PrgMode.m_pszFigFile[i]);
    }
    AddName(names, g_PrgMode.m_pszTblName);
    AddName(names, g_PrgMode.m_pszKinsokuFile);
    AddName(names, g_PrgMode.m_strDictFile);
    AddName(names, g_PrgMode.m_strHenkeiFile);
    AddName(names, g_PrgMode.m_strJidoriFile);
    return names;
}

}  // namespace

std::string RunInputAt(const std::string& path)
{
    // An empty path matches no input, so callers get "" without the list being built.
    if (path.empty()) return {};
    for (const std::string& input : RunInputs())
        if (platform::NamesOneFile(path, input)) return input;
    return {};
}
