// printInfo.dat: arbitrary bytes loaded as the saved printer settings with
// a fake destination; whatever loads must encode to bytes that decode to
// the same settings.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "neighbour_links.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "print_info_file.h"
#include "printer_setup.h"

namespace {

void Quiet(const char*, const char*, unsigned) {}

// Knows every destination: the name read from the file is looked up as it is.
class AnyDestination : public platform::PrintDestinations {
public:
  std::optional<platform::PrintSetup> Default() override { return Find("TestPDF"); }
  std::optional<platform::PrintSetup> Find(const std::string& name) override {
    if (name.empty()) return std::nullopt;
    platform::PrintSetup s;
    s.destination = name;
    s.dpiX = s.dpiY = 300;
    return s;
  }
};

int g_created = 0;
HDC FakeCreateDC(int, int) { return reinterpret_cast<HDC>(static_cast<std::uintptr_t>(++g_created)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    platform::SetMessageSink(Quiet);
    UlvaneLinks links;
    links.createDC = FakeCreateDC;
    InstallLinks(links);
    return true;
  }();
  FUZZ_CHECK(once);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(fuzz::ScratchPath(kPrintInfoName), bytes);

  AnyDestination destinations;
  HDC dc = nullptr;
  const int r = LoadPrinterSetup(fuzz::ScratchFolder() + "/", destinations, dc);
  FUZZ_CHECK(r == 0 || r == -1);
  FUZZ_CHECK((r == 0) == (dc != nullptr));

  // Settings read from any bytes are saved as bytes that read the same.
  const std::optional<platform::PrintSetup> decoded = printinfo::Decode(bytes);
  FUZZ_CHECK(decoded.has_value() == (r == 0));
  if (decoded) {
    const std::optional<platform::PrintSetup> again = printinfo::Decode(printinfo::Encode(*decoded));
    FUZZ_CHECK(again && again->destination == decoded->destination && again->copies == decoded->copies &&
               again->dpiX == decoded->dpiX && again->dpiY == decoded->dpiY &&
               again->collate == decoded->collate && again->options == decoded->options);
  }
  return 0;
}
