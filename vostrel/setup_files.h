// What every conversion call reads before its first page: the font table
// (as the attribute tables and as the pitch table with its width and
// spacing files), NIVRA.INI, the tests for "epsfont.tbl" in the pitch
// folders and the macro files of the header. A host converts a job page by
// page, one call a page, and these files are the same for every page; they
// are kept here between calls, in the settings object, and read again as
// soon as their name or their file on disk changes.
//
// A kept file is valid while its stamp holds: the file found for the name
// (case matched, as the platform finds files) has the same identity, size,
// modification and change time; for a name that is not found as written,
// the folder it was looked for in is unchanged as well (the same entries,
// hence the same case match or the same absence). A name whose folder does
// not exist is looked for again at every call.
//
// The stamps are checked once a call, at its start (Batch), and then only
// those that can have changed: a stamp whose paths the kernel's notes
// watch (platform::PathNotes) holds while no note concerns them, without
// asking the file system. Within the call the kept answers stand.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/path_notes.h"

struct CFontPitchEntry;

class CSetupFiles {
public:
    CSetupFiles();
    ~CSetupFiles();
    CSetupFiles(CSetupFiles&&) noexcept;
    CSetupFiles& operator=(CSetupFiles&&) noexcept;

    // The whole bytes of a file named by ANSI text, as they stand (nothing
    // dropped); null when it cannot be opened. The bytes stay valid until
    // the next call for the same name. A file whose reading failed gives
    // what could be read, and whole (when given) tells false.
    const std::string* Bytes(std::string_view ansiPath, bool* whole = nullptr);
    // Whether a file or folder of that name exists (after case matching).
    bool Exists(std::string_view ansiPath);
    // The program folder of NIVRA.INI (NivraProgramFolder).
    std::string NivraFolder();

    // ReadTable(table, pitFile, flags) of the engine's font functions:
    // after the first call the font map it made is restored from a copy for
    // as long as the arguments, the table version and the three files it
    // reads (the table, the pitch file and "spacepit.tbl" beside it) stay
    // the same. Its result.
    long ReadPitchTable(const std::string& table, const std::string& pitFile, int flags);

    // Forgets everything kept (the next calls read again).
    void Clear();

    // A batch lasts for one conversion call. At its start every kept
    // answer that can have changed is checked, and one that no longer
    // holds is dropped; then the kept answers stand until the batch ends.
    // Each file or folder behind the stamps is asked of the file system
    // once a batch: the stamps that rest on it share the answer.
    class Batch {
    public:
        explicit Batch(CSetupFiles& files) : m_files(files) {
            if (m_files.m_nBatchDepth++ == 0) m_files.StartCall();
        }
        ~Batch() {
            if (--m_files.m_nBatchDepth == 0) m_files.EndCall();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CSetupFiles& m_files;
    };
    // Whether the kept answers were checked for the current batch.
    bool CheckedForCall() const { return m_bChecked; }
    // Moves on whenever a kept answer is dropped or made anew: what was
    // formed from the kept answers of one generation stands while it is
    // the same.
    std::uint64_t Generation() const { return m_nGeneration; }

    // How many files were read (opened) through Bytes since construction:
    // for the tests that show a second call reading nothing.
    int ReadCount() const { return m_nReads; }
    // How many times a file or folder behind the stamps was asked of the
    // file system since construction: for the tests that show a call
    // asking nothing when nothing changed.
    long AskCount() const { return m_nAsks; }

    // What a kept answer rests on; see the head of this file.
    class Stamp {
    public:
        // The state of the file that nativePath names now; with notes, its
        // paths are watched first.
        static Stamp Take(const std::string& nativePath, platform::PathNotes* notes = nullptr);
        // Whether the file named when the stamp was taken is still the same
        // (asked through files' batch when given).
        bool Holds(CSetupFiles* files = nullptr) const;
        // Holds, at the start of a call: a stamp the notes watch holds
        // while they are quiet; any other is asked of the file system,
        // after its paths are watched.
        bool HoldsForCall(CSetupFiles& files, bool quiet);
        bool Exists() const { return m_bExists; }

    private:
        static bool SameFile(const struct stat& a, const struct stat& b);
        // Watches the paths the stamp rests on; remembers the notes' epoch
        // when every one of them is watched.
        void Watch(platform::PathNotes& notes);

        std::string m_strNative;    // as named
        std::string m_strResolved;  // as found (case matched)
        std::string m_strFolder;    // where it was looked for
        bool m_bExact = false;      // found as named: the folder need not be asked
        bool m_bFolderKnown = false;
        bool m_bExists = false;
        struct stat m_File {};
        struct stat m_Folder {};
        std::uint64_t m_nWatchEpoch = 0;  // 0: not watched
    };

private:
    struct KeptFile {
        Stamp stamp;
        bool opened = false;
        std::string bytes;
    };
    struct PitchTable;

    std::map<std::string, KeptFile, std::less<>> m_Files;
    std::map<std::string, Stamp, std::less<>> m_Probes;
    // The bytes of a file that failed while it was read: handed out, not kept.
    std::string m_Unkept;
    std::unique_ptr<Stamp> m_pNivraStamp;
    std::string m_strNivraPath;
    std::string m_strNivraFolder;
    std::unique_ptr<PitchTable> m_pPitchTable;
    int m_nReads = 0;
    long m_nAsks = 0;
    std::uint64_t m_nGeneration = 1;
    // The answers of the current batch: stat's result by path.
    int m_nBatchDepth = 0;
    bool m_bChecked = false;
    std::map<std::string, std::pair<int, struct stat>, std::less<>> m_StatMemo;
    std::unique_ptr<platform::PathNotes> m_pNotes;
    int Stat(const std::string& path, struct stat& st);
    void StartCall();
    void EndCall();
};
