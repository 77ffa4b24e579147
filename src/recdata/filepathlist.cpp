#include "recdata/filepathlist.h"

#include "platform/file_system.h"

CFilePathList* CFilePathList::Clone() const { return CopyTo(new CFilePathList); }

CFilePathList* CFilePathList::CopyTo(CFilePathList* dst) const {
  if (!dst || dst == this) return dst;
  m_Folders.CopyTo(&dst->m_Folders);
  dst->m_pFound = nullptr;
  dst->m_pCursor = nullptr;
  dst->m_strFoundFile.clear();
  return dst;
}

void CFilePathList::AddPath(std::string_view folder) { m_Folders.AddVal(folder); }

int CFilePathList::AddPaths(const char* const* folders, int n) {
  for (int i = 0; i < n; ++i) {
    if (folders[i]) AddPath(folders[i]);
  }
  return n;
}

int CFilePathList::SearchFile(std::string_view name, std::string_view ext) {
  std::string file(name);
  if (!ext.empty()) {
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) file += '.';
    else file.erase(dot + 1);
    file.append(ext);
  }
  for (const C1ValList* node = &m_Folders; node; node = node->GetNext()) {
    // A node without a folder stands for the current folder.
    std::string path = std::string(node->GetVal()) + file;
    if (platform::Access(path, 0) == 0) {
      m_pFound = node->GetVal();
      m_pCursor = node;
      m_strFoundFile = std::move(path);
      return 0;
    }
  }
  m_pFound = nullptr;
  m_pCursor = nullptr;
  m_strFoundFile.clear();
  return -1;
}
