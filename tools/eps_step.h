// The EPS step of orlath-run: after a run, every page of the run's
// output-name list is converted into an EPS file by libvostrel.so. The
// converter exports the same names as liborlath.so, so it is loaded apart
// (RTLD_LOCAL) and its entries are taken from its own handle.
#pragma once

#include <filesystem>
#include <string>

namespace orlathrun {

// The CP932 (ANSI) form of a UTF-8 path of this host, which the libraries'
// entries take; false, with a message on standard error naming what and the
// path, when it has none.
bool AnsiPathFor(const std::string& path, std::string& ansi, const char* what);

class EpsStep {
public:
    EpsStep() = default;
    ~EpsStep();
    EpsStep(const EpsStep&) = delete;
    EpsStep& operator=(const EpsStep&) = delete;

    // Loads the converter from folder (by default the folder of this
    // program; else from the library path) and points it at the macro
    // files and the font table installed beside it. False, with the reason
    // in error, when it cannot.
    bool Load(std::string& error, const std::filesystem::path& folder = {});

    // Converts the page files named by the lines of list (page names
    // without their extension, as the engine lists them), found in
    // pageFolder, into epsFolder/<name>.eps, in list order, each as its
    // line is read (the list is never held whole). A page that
    // fails is reported on standard error and the others are still
    // converted. Returns the number of pages that failed; converted
    // receives the number of EPS files written.
    int ConvertList(const std::filesystem::path& list, const std::filesystem::path& pageFolder,
                    const std::filesystem::path& epsFolder, int& converted);

private:
    using MidToEps2Fn = short (*)(const char*, const char*, const char*, int, const char*,
                                  const char*, const char*);

    void* m_lib = nullptr;
    MidToEps2Fn m_midToEps2 = nullptr;
    std::string m_fontTable;
};

}  // namespace orlathrun
