#include "measure/width_cache.h"

#include "measure/font_list.h"
#include "measure/font_pitch_map.h"
#include "measure/style_suffix.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/gdi_dc.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kCacheFontHeight = 500;

// The record name of a face: names longer than the field (its bytes as they
// stand, with room for a terminator) are cut at a character boundary, when
// written and when compared alike.
std::string RecordName(const std::string& face) {
    return platform::CutNameBytes(face, kWidthRecordName - 1);
}

bool FindRecord(const std::string& data, const std::string& name, CFontPitchEntry& entry) {
    for (size_t off = 0; off + kWidthRecordSize <= data.size(); off += kWidthRecordSize) {
        const char* rec = data.data() + off;
        if (rec[0] == 0) break;
        size_t len = strnlen(rec, kWidthRecordName);
        if (std::string_view(rec, len) != name) continue;
        std::memcpy(entry.m_Widths, rec + kWidthRecordName, kWidthRecordWidths);
        entry.m_bWidthsLoaded = true;
        return true;
    }
    return false;
}

}  // namespace

bool MeasureCacheWidths(HDC hdc, CFontPitchEntry& entry, platform::File& cache,
                        std::map<std::string, std::string>& appended) {
    std::string name = RecordName(entry.m_strFace);
    if (auto it = appended.find(name); it != appended.end()) {
        std::memcpy(entry.m_Widths, it->second.data(), kWidthRecordWidths);
        entry.m_bWidthsLoaded = true;
        return true;
    }
    hdc->SetMapMode(platform::kMmHiMetric);
    platform::FontDesc desc;
    desc.charSet = platform::kDefaultCharset;
    desc.height = kCacheFontHeight;
    platform::SetFaceName(desc, entry.m_strFace);
    ApplyStyleSuffix(entry.m_strFace.c_str(), desc);
    int weight = desc.weight;
    std::uint8_t italic = desc.italic, underline = desc.underline;
    if (!FontListLookup(hdc, desc.faceName.c_str(), desc)) return false;
    desc.weight = weight;
    desc.italic = italic;
    desc.underline = underline;

    auto font = platform::Font::Create(desc);
    if (!font) return false;
    auto previous = hdc->SelectFont(font);
    std::vector<int> widths;
    bool ok = hdc->GetCharWidths(0x20, 0x7E, widths);
    hdc->SelectFont(previous);
    if (!ok) return false;

    char record[kWidthRecordSize] = {};
    std::memcpy(record, name.data(), name.size());
    for (size_t i = 0; i < kWidthRecordWidths; ++i) {
        long w = static_cast<long>(widths[i]) * 128 / kCacheFontHeight;
        unsigned char b = static_cast<unsigned char>(w < 0 ? 0 : w > 255 ? 255 : w);
        entry.m_Widths[i] = b;
        record[kWidthRecordName + i] = static_cast<char>(b);
    }
    entry.m_bWidthsLoaded = true;
    try {
        cache.SeekToEnd();
        cache.Write(record, kWidthRecordSize);
    } catch (const platform::FileException&) {
        // The widths stand for this load; the cache is only a cache.
    }
    appended[name] = std::string(record + kWidthRecordName, kWidthRecordWidths);
    return true;
}

int ReadWidthCache(HDC hdc, const char* path) {
    if (!path || !*path) return -2;
    // Through the file layer, as every file of the engine: the path's
    // separators and letter case as the system takes them, and only a
    // regular file read and appended to (a pipe there would never give
    // an end, a link would lead the records elsewhere).
    const std::string existing = platform::ResolveExistingPath(path);
    if (!existing.empty() && !platform::IsAbsentOrRegularNativeFile(existing)) return -2;
    platform::File f;
    const unsigned mode = platform::File::kModeReadWrite | platform::File::kModeCreate |
                          platform::File::kModeNoTruncate | platform::File::kTypeBinary;
    if (!f.Open(existing.empty() ? std::string(path) : platform::NativePathToAnsi(existing), mode)) return -2;
    std::string data;
    try {
        char buf[8192];
        for (size_t n; (n = f.Read(buf, sizeof buf)) > 0;) data.append(buf, n);
    } catch (const platform::FileException&) {
        // What could be read is the cache.
    }

    std::map<std::string, std::string> appended;
    for (const auto& [key, entry] : g_FontMap.Entries()) {
        if (FindRecord(data, RecordName(entry->m_strFace), *entry)) continue;
        if (hdc) MeasureCacheWidths(hdc, *entry, f, appended);
    }
    f.Close();
    return 0;
}
