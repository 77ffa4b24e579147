#include "platform/printer.h"

#include <cups/cups.h>

namespace platform {
namespace {

// The default resolution CUPS reports for a destination ("printer-resolution").
void ReadDefaultResolution(cups_dest_t* dest, PrintSetup& setup) {
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) return;
    if (ipp_attribute_t* res = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
        ipp_res_t units = IPP_RES_PER_INCH;
        int y = 0;
        int x = ippGetResolution(res, 0, &y, &units);
        if (units == IPP_RES_PER_CM) {
            x = static_cast<int>(x * 2.54 + 0.5);
            y = static_cast<int>(y * 2.54 + 0.5);
        }
        if (x > 0 && y > 0) {
            setup.dpiX = x;
            setup.dpiY = y;
        }
    }
    cupsFreeDestInfo(info);
}

std::optional<PrintSetup> FromDest(cups_dest_t* dest) {
    if (!dest) return std::nullopt;
    PrintSetup setup;
    setup.destination = dest->name ? dest->name : "";
    ReadDefaultResolution(dest, setup);
    cupsFreeDests(1, dest);
    if (setup.destination.empty()) return std::nullopt;
    return setup;
}

class CupsDestinationList : public PrintDestinations {
public:
    std::optional<PrintSetup> Default() override {
        return FromDest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    }
    std::optional<PrintSetup> Find(const std::string& name) override {
        if (name.empty()) return std::nullopt;
        return FromDest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr));
    }
};

bool NeedsQuotes(std::string_view v) {
    if (v.empty()) return true;
    for (char c : v)
        if (c == ' ' || c == '\t' || c == '\'' || c == '"' || c == '\\') return true;
    return false;
}

}  // namespace

PrintDestinations& CupsDestinations() {
    static CupsDestinationList cups;
    return cups;
}

std::optional<PrintSetup> PrintDialog::GetDefaults() {
    if (m_stored) return m_stored;
    return m_destinations.Default();
}

PrintAnswer PrintDialog::DoModal(PrintSetup& choice) {
    const std::optional<PrintSetup> defaults = GetDefaults();
    choice = defaults.value_or(PrintSetup{});
    if (m_callback) return m_callback(defaults, choice);
    return defaults ? PrintAnswer::kConfirm : PrintAnswer::kCancel;
}

std::optional<PrintSetup> PrintDialog::Resolve(const PrintSetup& choice) {
    std::optional<PrintSetup> dest = m_destinations.Find(choice.destination);
    if (!dest) return std::nullopt;
    PrintSetup resolved = choice;
    resolved.destination = dest->destination;
    if (resolved.dpiX <= 0 || resolved.dpiY <= 0) {
        resolved.dpiX = dest->dpiX > 0 ? dest->dpiX : kDefaultPrinterDpi;
        resolved.dpiY = dest->dpiY > 0 ? dest->dpiY : kDefaultPrinterDpi;
    }
    return resolved;
}

std::vector<std::pair<std::string, std::string>> ParsePrintOptions(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string copy(text);
    cups_option_t* options = nullptr;
    const int n = cupsParseOptions(copy.c_str(), 0, &options);
    for (int i = 0; i < n; ++i) out.emplace_back(options[i].name, options[i].value ? options[i].value : "");
    cupsFreeOptions(n, options);
    return out;
}

std::string FormatPrintOptions(const std::vector<std::pair<std::string, std::string>>& options) {
    std::string out;
    for (const auto& [key, value] : options) {
        if (!out.empty()) out += ' ';
        out += key;
        out += '=';
        if (!NeedsQuotes(value)) {
            out += value;
            continue;
        }
        out += '"';
        for (char c : value) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

}  // namespace platform
