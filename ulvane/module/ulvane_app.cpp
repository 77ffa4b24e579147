// The library module of the job driver: binds the neighbours' entries when
// the library is loaded and writes the load and unload traces.
#include "module_links.h"
#include "neighbour_links.h"
#include "platform/debug_trace.h"

namespace {

class CUlvaneApp {
public:
    CUlvaneApp() {
        UlvaneLinks links;
        BindEngineLinks(links);
        BindConverterLinks(links);
        InstallLinks(links);
        platform::DebugTrace("ULVANE.DLL 初期化処理中。\n");
    }
    ~CUlvaneApp() { platform::DebugTrace("ULVANE.DLL 終了処理中。\n"); }
};

CUlvaneApp theApp;

}  // namespace
