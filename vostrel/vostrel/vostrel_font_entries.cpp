// The font entries of the converter under their C++ names. They are the
// engine's font functions, compiled a second time into this library (with
// its own font map and table version); GetTextPitch and the TextLen
// overloads are exported as that copy defines them.
#include "vostrel.h"

// The copy's own entries, declared apart from the C++ entries of the same
// name.
namespace engine_font {
extern "C" {
long SetTableVersion(long version);
long ReadTTFTable(HDC hdc, const char* ftfFile, const char* pitFile, int reserved, int byThirdField);
long ReadTable(const char* table, const char* pitFile, int flags);
long ReadEpsTTFTable(HDC hdc, const char* ftfFile, const char* pitFile);
long GetPitch(const char* font, char c, double* pitch, int flags);
long GetPitchData(const char* pitFile, const char* reserved, char* record, int mode);
long GetUsedStyle(char* out);
void SetFstPos(int collect);
void ResetUsed(void);
void AddUsedFont(const char* font);
}
}  // namespace engine_font

void SetTableVersion(int version) { engine_font::SetTableVersion(version); }

long ReadTTFTable(HDC hdc, const char* ftfFile, const char* pitFile, int reserved, int byThirdField) {
    return engine_font::ReadTTFTable(hdc, ftfFile, pitFile, reserved, byThirdField);
}

long ReadTable(const char* table, const char* pitFile, int flags) {
    return engine_font::ReadTable(table, pitFile, flags);
}

long ReadEpsTTFTable(HDC hdc, const char* ftfFile, const char* pitFile) {
    return engine_font::ReadEpsTTFTable(hdc, ftfFile, pitFile);
}

long GetPitch(const char* font, char c, double* pitch, int flags) {
    return engine_font::GetPitch(font, c, pitch, flags);
}

long GetPitchData(const char* pitFile, const char* reserved, char* record, int mode) {
    return engine_font::GetPitchData(pitFile, reserved, record, mode);
}

long GetUsedStyle(char* out) { return engine_font::GetUsedStyle(out); }

void SetFstPos(int collect) { engine_font::SetFstPos(collect); }

void ResetUsed() { engine_font::ResetUsed(); }

void AddUsedFont(const char* font) { engine_font::AddUsedFont(font); }
