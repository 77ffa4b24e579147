/*
 * Looks up CUPS destinations and their default resolution through a libcups loaded on first use,
 * and drives a print dialog that never blocks, on top of whatever PrintDestinations it is given.
 * CupsLibrary binds the CUPS entry points once. NamedDest copies the name and resolution out of a
 * CUPS destination and frees it before returning, so no CUPS object outlives a call. PrintDialog
 * takes its defaults from stored settings or from the destination list, and Resolve checks a
 * choice against the same list and fills in a missing resolution. ParsePrintOptions and
 * FormatPrintOptions convert between option text and key/value pairs.
 */
#include "platform/printer.h"

#include <cups/cups.h>
#include <dlfcn.h>

namespace platform {
namespace {

// CUPS is loaded the first time a destination or an option is asked for,
// not with the library: it pulls some thirty libraries of its own (TLS,
// Kerberos, Avahi, D-Bus) that cost every run tens of milliseconds at
// start-up, and most runs never print. Without it no destination is found
// and no option is read.
struct Cups {
    // Each pointer has the type of the CUPS function it is bound to, so calls through it are
    // checked against the header's signatures; callers test loaded before making any call.
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&::cupsFindDestDefault) findDestDefault = nullptr;
    decltype(&::cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&::ippGetResolution) getResolution = nullptr;
    decltype(&::cupsParseOptions) parseOptions = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    // True only when the library opened and all eight symbols were found; the && chain stops at
    // the first symbol that is missing.
    bool loaded = false;

    Cups() {
        // RTLD_NOW resolves the library's own symbols at once, so a broken install fails here
        // rather than on a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
        void* lib = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        loaded = Bind(lib, "cupsGetNamedDest", getNamedDest) && Bind(lib, "cupsFreeDests", freeDests) &&
                 Bind(lib, "cupsCopyDestInfo", copyDestInfo) &&
                 Bind(lib, "cupsFindDestDefault", findDestDefault) &&
                 Bind(lib, "cupsFreeDestInfo", freeDestInfo) && Bind(lib, "ippGetResolution", getResolution) &&
                 Bind(lib, "cupsParseOptions", parseOptions) && Bind(lib, "cupsFreeOptions", freeOptions);
        // The library stays loaded for the life of the process.
    }
    template <class F>
    static bool Bind(void* lib, const char* name, F& f) {
        // dlsym yields a void*, which is cast to the exact function-pointer type of the member
        // being bound.
        f = reinterpret_cast<F>(::dlsym(lib, name));
        return f != nullptr;
    }
};

// A function-local static: the first caller pays for dlopen and later callers share the same
// instance, and C++ makes that first construction thread-safe.
const Cups& CupsLibrary() {
    static const Cups cups;
    return cups;
}

// The default resolution CUPS reports for a destination ("printer-resolution").
void ReadDefaultResolution(const Cups& cups, cups_dest_t* dest, PrintSetup& setup) {
    // The destination info is needed for findDestDefault and is freed at the end whether or not a
    // resolution was found.
    cups_dinfo_t* info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) return;
    if (ipp_attribute_t* res = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
        // These starting values stand if ippGetResolution leaves the units unset.
        ipp_res_t units = IPP_RES_PER_INCH;
        int y = 0;
        // Index 0 takes the attribute's first resolution; x is returned, while y and the units are
        // written through the pointers.
        int x = cups.getResolution(res, 0, &y, &units);
        if (units == IPP_RES_PER_CM) {
            // Dots per centimetre become dots per inch, rounded to nearest: 118 per cm gives 118 ×
            // 2.54 + 0.5 = 300.22, so 300.
            x = static_cast<int>(x * 2.54 + 0.5);
            y = static_cast<int>(y * 2.54 + 0.5);
        }
        // A non-positive value leaves setup's resolution at 0, which Resolve reads as not given.
        if (x > 0 && y > 0) {
            setup.dpiX = x;
            setup.dpiY = y;
        }
    }
    cups.freeDestInfo(info);
}

// The destination of that name (the default one for null).
std::optional<PrintSetup> NamedDest(const char* name) {
    const Cups& cups = CupsLibrary();
    if (!cups.loaded) return std::nullopt;
    // A null name asks for the default destination.
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
    if (!dest) return std::nullopt;
    PrintSetup setup;
    // The name is copied into setup because dest is freed a few lines below.
    setup.destination = dest->name ? dest->name : "";
    ReadDefaultResolution(cups, dest, setup);
    cups.freeDests(1, dest);
    // Tested after the free, since only the copied string is needed; a destination without a name
    // counts as none.
    if (setup.destination.empty()) return std::nullopt;
    return setup;
}

class CupsDestinationList : public PrintDestinations {
public:
    std::optional<PrintSetup> Default() override {
        return NamedDest(nullptr);
    }
    std::optional<PrintSetup> Find(const std::string& name) override {
        // An empty name finds nothing and is not passed on to CUPS.
        if (name.empty()) return std::nullopt;
        return NamedDest(name.c_str());
    }
};

// True for values that FormatPrintOptions must wrap in double quotes: empty ones, which come out
// as key="", and ones containing a blank, tab, quote or backslash.
bool NeedsQuotes(std::string_view v) {
    if (v.empty()) return true;
    for (char c : v)
        if (c == ' ' || c == '\t' || c == '\'' || c == '"' || c == '\\') return true;
    return false;
}

}  // namespace

PrintDestinations& CupsDestinations() {
    // A single stateless instance that lives for the rest of the process.
    static CupsDestinationList cups;
    return cups;
}

std::optional<PrintSetup> PrintDialog::GetDefaults() {
    // Stored settings win outright, even over a default destination that exists; the destination
    // list is asked only when nothing was stored.
    if (m_stored) return m_stored;
    return m_destinations.Default();
}

PrintAnswer PrintDialog::DoModal(PrintSetup& choice) {
    const std::optional<PrintSetup> defaults = GetDefaults();
    // choice starts as the defaults, or as an empty PrintSetup (no destination, dpi 0, one copy)
    // when there are none, before the callback may edit it.
    choice = defaults.value_or(PrintSetup{});
    if (m_callback) return m_callback(defaults, choice);
    return defaults ? PrintAnswer::kConfirm : PrintAnswer::kCancel;
}

std::optional<PrintSetup> PrintDialog::Resolve(const PrintSetup& choice) {
    // The destination is looked up again by name, so a stored or edited choice naming a queue that
    // no longer exists gives nothing.
    std::optional<PrintSetup> dest = m_destinations.Find(choice.destination);
    if (!dest) return std::nullopt;
    PrintSetup resolved = choice;
    // The name is taken as the destination list spells it.
    resolved.destination = dest->destination;
    // If either axis is missing, both are replaced, each with the destination's default when
    // positive, else kDefaultPrinterDpi: a choice of 0×600 on a destination reporting 600×600
    // becomes 600×600, and on one reporting nothing it becomes 300×300.
    if (resolved.dpiX <= 0 || resolved.dpiY <= 0) {
        resolved.dpiX = dest->dpiX > 0 ? dest->dpiX : kDefaultPrinterDpi;
        resolved.dpiY = dest->dpiY > 0 ? dest->dpiY : kDefaultPrinterDpi;
    }
    return resolved;
}

std::vector<std::pair<std::string, std::string>> ParsePrintOptions(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    const Cups& cups = CupsLibrary();
    if (!cups.loaded) return out;
    // A std::string copy, because a string_view need not be NUL-terminated and parseOptions takes
    // a C string.
    const std::string copy(text);
    cups_option_t* options = nullptr;
    // Starting from 0 options and a null array, parseOptions allocates the array and returns its
    // count; the quoting rules are those of CUPS.
    const int n = cups.parseOptions(copy.c_str(), 0, &options);
    // A null value becomes an empty string.
    for (int i = 0; i < n; ++i) out.emplace_back(options[i].name, options[i].value ? options[i].value : "");
    // The array is freed with the same count parseOptions returned.
    cups.freeOptions(n, options);
    return out;
}

std::string FormatPrintOptions(const std::vector<std::pair<std::string, std::string>>& options) {
    std::string out;
    for (const auto& [key, value] : options) {
        // Pairs are separated by a single space, with none before the first.
        if (!out.empty()) out += ' ';
        out += key;
        out += '=';
        if (!NeedsQuotes(value)) {
            out += value;
            continue;
        }
        out += '"';
        for (char c : value) {
            // Inside double quotes only '"' and '\' take a backslash; blanks and single quotes
            // stand as they are, so the value a b's becomes key="a b's".
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

}  // namespace platform
