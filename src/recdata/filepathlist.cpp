#include "recdata/filepathlist.h"

#include "platform/file_system.h"

CFilePathList* CFilePathList::Clone() const { return CopyTo(new CFilePathList); }

CFilePathList* CFilePathList::CopyTo(CFilePathList* dst) const {
  if (!dst || dst == this) return dst;
  dst->m_Folders = m_Folders;
  dst->m_nFound = kNotFound;
  dst->m_strFoundFile.clear();
  return dst;
}

void CFilePathList::AddPath(std::string_view folder) { m_Folders.emplace_back(folder); }

int CFilePathList::AddPaths(const char* const* folders, int n) {
  for (int i = 0; i < n; ++i) AddPath(folders[i] ? folders[i] : "");
  return n;
}

const char* CFilePathList::GetFoundPath() const {
  if (m_nFound == kNotFound) return nullptr;
  // An empty list searched the current folder.
  return m_nFound < m_Folders.size() ? m_Folders[m_nFound].c_str() : "";
}

std::string CFilePathList::FirstPath(std::string_view name) const {
  return (m_Folders.empty() ? std::string() : m_Folders.front()) + std::string(name);
}

int CFilePathList::SearchFile(std::string_view name, std::string_view ext) {
  std::string file(name);
  if (!ext.empty()) {
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) file += '.';
    else file.erase(dot + 1);
    file.append(ext);
  }
  const std::size_t count = m_Folders.empty() ? 1 : m_Folders.size();
  for (std::size_t i = 0; i < count; ++i) {
    // An empty folder is the current folder: the name stands alone.
    std::string path = (i < m_Folders.size() ? m_Folders[i] : std::string()) + file;
    // Only a regular file is a placed file: a pipe, a device or a folder
    // of that name is passed over as a missing file is.
    if (platform::RegularFileExists(path)) {
      m_nFound = i;
      m_strFoundFile = std::move(path);
      return 0;
    }
  }
  m_nFound = kNotFound;
  m_strFoundFile.clear();
  return -1;
}
