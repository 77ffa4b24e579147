// The library module of the converter: the application object. Its state
// (settings, font map, table version) are the library's globals, made when
// the library is loaded and destroyed when it is unloaded.
namespace {

class CVostrelApp {
public:
    CVostrelApp() = default;
};

[[maybe_unused]] CVostrelApp theApp;

}  // namespace
