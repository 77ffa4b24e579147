// Printing in place of the Windows print dialog and printer device
// contexts. Linux has no print dialog: its place is taken by a provider
// that never blocks a batch run -- a callback of the host when one is
// installed, else the dialog's defaults (settings stored by the caller,
// else the default destination of CUPS), answered at once.
//
// Destinations are CUPS queues, found through the server that CUPS_SERVER
// names (else the system's). A test puts a fake in place of CUPS through
// the PrintDestinations interface.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A destination and the settings chosen for it.
struct PrintSetup {
    std::string destination;  // queue name (UTF-8)
    int dpiX = 0;             // resolution; 0: the destination's default
    int dpiY = 0;
    int copies = 1;
    bool collate = false;
    // Job options of CUPS (media, sides, ...), in order.
    std::vector<std::pair<std::string, std::string>> options;
};

// Where destinations are looked up.
class PrintDestinations {
public:
    virtual ~PrintDestinations() = default;
    // The default destination with its default resolution; nothing when
    // there is none (or the printing system cannot be reached).
    virtual std::optional<PrintSetup> Default() = 0;
    // The destination of that name with its default resolution; nothing
    // when it is unknown.
    virtual std::optional<PrintSetup> Find(const std::string& name) = 0;
};

// The destinations of CUPS.
PrintDestinations& CupsDestinations();

// The resolution a device context gets when neither the settings nor the
// destination name one.
inline constexpr int kDefaultPrinterDpi = 300;

enum class PrintAnswer { kConfirm, kCancel };

// The host's dialog: shown the defaults (nothing when there are none), it
// fills choice (which starts as the defaults) and answers.
using PrintDialogCallback =
    std::function<PrintAnswer(const std::optional<PrintSetup>& defaults, PrintSetup& choice)>;

class PrintDialog {
public:
    explicit PrintDialog(PrintDestinations& destinations) : m_destinations(destinations) {}

    void SetCallback(PrintDialogCallback callback) { m_callback = std::move(callback); }
    // Settings stored by the caller (printInfo.dat): the dialog's defaults.
    void SetStoredDefaults(PrintSetup setup) { m_stored = std::move(setup); }

    // The defaults without showing the dialog: the stored settings, else
    // the default destination.
    std::optional<PrintSetup> GetDefaults();

    // The dialog: the callback's answer, or without a callback the defaults
    // confirmed as they are (cancel when there are none).
    PrintAnswer DoModal(PrintSetup& choice);

    // The chosen destination as the printing system knows it: the setup
    // with a missing resolution taken from the destination's default (else
    // kDefaultPrinterDpi). Nothing when the destination is unknown.
    std::optional<PrintSetup> Resolve(const PrintSetup& choice);

private:
    PrintDestinations& m_destinations;
    PrintDialogCallback m_callback;
    std::optional<PrintSetup> m_stored;
};

// CUPS options as lp -o takes them ("media=A4 sides=two-sided-long-edge",
// quotes protecting blanks) and back.
std::vector<std::pair<std::string, std::string>> ParsePrintOptions(std::string_view text);
std::string FormatPrintOptions(const std::vector<std::pair<std::string, std::string>>& options);

}  // namespace platform
