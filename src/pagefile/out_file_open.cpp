#include <string>
#include <string_view>
#include <vector>

#include "control/prg_mode.h"
#include "pagefile/out_file_vusk.h"
#include "platform/file_system.h"

// Opening a page file, creating its folder where asked, and giving the
// finished page its name.

namespace {

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != "..";
}

// A folder that the writer may create: its last component is a plain name
// and no ".." follows a named component, so a folder name taken from record
// data cannot lead out of the folder it is placed in. Leading ".." of a
// relative output folder stay allowed.
bool IsCreatableFolder(std::string_view folder) {
  std::vector<std::string_view> parts = SplitComponents(folder);
  if (parts.empty() || !IsPlainName(parts.back())) return false;
  bool named = false;
  for (std::string_view p : parts) {
    if (p == "..") {
      if (named) return false;
    } else if (!p.empty() && p != ".") {
      named = true;
    }
  }
  return true;
}

bool EnsureFolder(const std::string& nativeFolder) {
  std::string ansi = platform::NativePathToAnsi(nativeFolder);
  if (platform::FolderExists(ansi)) return true;
  return platform::CreateFolder(ansi);
}

}  // namespace

int COutFileVusk::OpenOut(std::string& path) {
  const bool writesFile = !m_bNoOutput && !m_bStrMode;
  if (g_PrgMode.m_cMkDirMode == 2 && writesFile) {
    // Worked on the Linux form of the path, so that a trail byte 0x5C of
    // a CP932 character is never taken for a separator.
    std::string native = platform::ToNativePath(path);
    size_t slash = native.rfind('/');
    if (slash == std::string::npos) return -1;
    std::string folder = native.substr(0, slash);
    if (!IsCreatableFolder(folder) || !EnsureFolder(folder)) {
      path = platform::NativePathToAnsi(folder);
      return -1;
    }
    std::string_view own = std::string_view(folder).substr(folder.rfind('/') + 1);
    if (!g_PrgMode.m_pszBmp.empty()) {
      std::string bmp = platform::ToNativePath(g_PrgMode.m_pszBmp);
      while (bmp.size() > 1 && bmp.back() == '/') bmp.pop_back();
      std::string bmpFolder = bmp + "/" + std::string(own);
      if (!EnsureFolder(bmpFolder)) {
        path = platform::NativePathToAnsi(bmpFolder);
        return -1;
      }
    }
  }
  return OpenPage(path) != 0 ? 0 : 1;
}

int COutFileVusk::OpenPage(const std::string& path) {
  if (m_bNoOutput) return kNoOutputOpen;
  ResetBuf();
  if (m_bStrMode) return 1;
  return m_Place.Create(*this, path) ? 1 : 0;
}

bool COutFileVusk::PlacePage(const std::string& path) {
  Close();
  return m_Place.Place(path);
}

void COutFileVusk::DiscardPage() {
  Close();
  m_Place.Discard();
}


std::string COutFileVusk::TakePendingPage() {
  Close();
  return m_Place.Take();
}

void COutFileVusk::RestorePendingPage(std::string taken) {
  Close();
  ResetBuf();
  m_Place.Restore(std::move(taken));
}
