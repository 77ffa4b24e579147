/*
 * Locks the three folders a job writes into. At the first folder another job holds, it logs that
 * folder, releases every lock taken so far and returns -8.
 */
#include "job_folders.h"

#include "job_log.h"
#include "job_run.h"
#include "ulvane_state.h"

int TakeJobFolders(platform::FolderLocks& locks, const std::string& home) {
    const std::string pages = home + "UTF\\";
    // Without explicit folders, the control and output folders are both home's UTF subfolder.
    const std::string folders[] = {home, g_UlvState.explicitFolders ? g_UlvState.controlDir : pages,
                                   g_UlvState.explicitFolders ? g_UlvState.outDir : pages};
    for (const std::string& folder : folders) {
        if (locks.Take(folder) != platform::FolderLocks::Result::kInUse) continue;
        // An empty folder is logged as '.', the current one.
        WriteJobLog("Folder " + LogPath(folder.empty() ? std::string(".") : folder) + " is in use by another job");
        locks.ReleaseAll();
        return kJobFileError;
    }
    return 0;
}
