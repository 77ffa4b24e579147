// Keeps the engine archive non-empty while a subsystem folder has no sources yet.
namespace orlath_detail {
int EngineAnchor() { return 0; }
}
