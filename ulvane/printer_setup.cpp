/*
 * Runs the printer set-up of a job and returns a device context for it. SavePrinterSetup shows the
 * print dialog, using the host's callback when one is registered, and writes the answer to the
 * result file. It then builds a device context for the choice and only after that stores the
 * choice encoded as printInfo.dat. LoadPrinterSetup decodes printInfo.dat and builds the device
 * context with no dialog. Both paths resolve the destination through platform::PrintDialog before
 * createDC is called with the resolved resolution.
 */
#include "printer_setup.h"

#include <optional>

#include "job_log.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "print_info_file.h"
#include "ulvane_state.h"

namespace {

constexpr int kSetupFileError = -1;
constexpr int kResultFileError = -2;
constexpr int kCancelled = -3;

// The host's dialog behind the dialog provider of the platform.
platform::PrintDialogCallback HostDialog() {
    UlvanePrintDialogProc proc = g_UlvState.printDialog;
    // With no host procedure the empty callback leaves the platform dialog to ask on its own.
    if (!proc) return {};
    void* context = g_UlvState.printDialogContext;
    return [proc, context](const std::optional<platform::PrintSetup>& defaults, platform::PrintSetup& choice) {
        const std::string defaultOptions = defaults ? platform::FormatPrintOptions(defaults->options) : "";
        // The pointers in shown borrow from defaults and defaultOptions, which live only for this
        // call, so the host must copy them before it returns.
        UlvanePrintSettings shown{};
        if (defaults) {
            shown.destination = defaults->destination.c_str();
            shown.dpiX = defaults->dpiX;
            shown.dpiY = defaults->dpiY;
            shown.copies = defaults->copies;
            shown.collate = defaults->collate ? 1 : 0;
            shown.options = defaultOptions.c_str();
        }
        // Starting from the defaults, the answer keeps any field the host leaves untouched.
        UlvanePrintSettings answer = shown;
        const int confirmed = proc(context, defaults ? &shown : nullptr, &answer);
        choice = platform::PrintSetup{};
        // A null destination becomes empty, and a copy count of 0 or less becomes 1.
        choice.destination = answer.destination ? answer.destination : "";
        choice.dpiX = answer.dpiX;
        choice.dpiY = answer.dpiY;
        choice.copies = answer.copies > 0 ? answer.copies : 1;
        choice.collate = answer.collate != 0;
        if (answer.options) choice.options = platform::ParsePrintOptions(answer.options);
        return confirmed ? platform::PrintAnswer::kConfirm : platform::PrintAnswer::kCancel;
    };
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    platform::File file;
    if (!file.Open(path, platform::File::kModeRead | platform::File::kTypeBinary)) return false;
    try {
        const std::int64_t size = file.GetLength();
        // Far more than the three parts can ever need.
        if (size < 0 || size > (1 << 20)) return false;
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const std::size_t n = file.Read(bytes.data() + got, bytes.size() - got);
            // A read that returns no bytes ends the loop, so the loop cannot spin on a file
            // shorter than its reported length.
            if (n == 0) break;
            got += n;
        }
        // A short read leaves fewer bytes, which Decode refuses when they fall short of what the
        // parts declare.
        bytes.resize(got);
    } catch (const platform::FileException&) {
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
    platform::File file;
    if (!file.Open(path, platform::File::kModeWrite | platform::File::kModeCreate | platform::File::kTypeBinary))
        return false;
    try {
        file.Write(bytes.data(), bytes.size());
    } catch (const platform::FileException&) {
        return false;
    }
    return true;
}

// The stored settings, or nothing (the message is the caller's).
std::optional<platform::PrintSetup> StoredSetup(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return std::nullopt;
    return printinfo::Decode(bytes);
}

// A device context for the chosen destination; -1 with its message when
// the printing system does not know it.
int CreatePrinterDC(platform::PrintDialog& dialog, const platform::PrintSetup& choice, HDC& dc) {
    const std::optional<platform::PrintSetup> resolved = dialog.Resolve(choice);
    // An unresolved destination and a missing createDC link both report with the destination's
    // name.
    if (!resolved || !Links().createDC) {
        platform::MessageBoxUtf8(choice.destination, "プリンタオープンエラー", platform::kMbOk);
        return kSetupFileError;
    }
    dc = Links().createDC(resolved->dpiX, resolved->dpiY);
    // A null context also gives -1, but without a message.
    return dc ? 0 : kSetupFileError;
}

}  // namespace

int SavePrinterSetup(const std::string& home, platform::PrintDestinations& destinations, HDC& dc) {
    const std::string resultPath = home + kDialogResultName;
    platform::File result;
    // The result file is opened before the dialog, so -2 comes back before anything is shown.
    if (!result.Open(resultPath, platform::File::kModeWrite | platform::File::kModeCreate |
                                     platform::File::kTypeBinary))
        return kResultFileError;
    const std::string infoPath = home + kPrintInfoName;
    platform::PrintDialog dialog(destinations);
    dialog.SetCallback(HostDialog());
    // Bytes that do not decode are passed over silently, and the dialog then falls back on its own
    // defaults.
    if (auto stored = StoredSetup(infoPath)) dialog.SetStoredDefaults(std::move(*stored));
    platform::PrintSetup choice;
    const bool confirmed = dialog.DoModal(choice) == platform::PrintAnswer::kConfirm;
    try {
        // A single byte, "1" or "0", is written.
        result.Write(confirmed ? "1" : "0", 1);
    } catch (const platform::FileException&) {
        // The answer stands whether or not the host can read it.
    }
    result.Close();
    if (!confirmed) return kCancelled;
    // The device context is built before saving, so a destination that cannot be resolved is never
    // stored.
    if (int r = CreatePrinterDC(dialog, choice, dc); r != 0) return r;
    if (!WriteWholeFile(infoPath, printinfo::Encode(choice))) {
        platform::MessageBoxAnsi(infoPath, DriverText("プリンタ設定ファイルオープンエラー"), platform::kMbOk);
        return kSetupFileError;
    }
    return 0;
}

int LoadPrinterSetup(const std::string& home, platform::PrintDestinations& destinations, HDC& dc) {
    const std::string infoPath = home + kPrintInfoName;
    std::optional<platform::PrintSetup> stored = StoredSetup(infoPath);
    if (!stored) {
        platform::MessageBoxAnsi(infoPath, DriverText("プリンタ設定ファイルオープンエラー"), platform::kMbOk);
        return kSetupFileError;
    }
    platform::PrintDialog dialog(destinations);
    // The stored setup serves as the dialog's defaults and is also the choice that gets resolved.
    dialog.SetStoredDefaults(*stored);
    return CreatePrinterDC(dialog, *stored, dc);
}
