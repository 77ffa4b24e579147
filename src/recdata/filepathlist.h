// Folders in which placed files are looked for (FILEPATH, PATHLIST): the
// first folder, in list order, that holds the file wins.
#pragma once

#include <string>
#include <string_view>

#include "util/one_val_list.h"

class CFilePathList {
 public:
  CFilePathList() = default;
  virtual ~CFilePathList() = default;
  CFilePathList(const CFilePathList&) = delete;
  CFilePathList& operator=(const CFilePathList&) = delete;

  // A new list with a copy of the folders (nothing found yet).
  virtual CFilePathList* Clone() const;
  virtual CFilePathList* CopyTo(CFilePathList* dst) const;

  void AddPath(std::string_view folder);
  int AddPaths(const char* const* folders, int n);

  // Looks for name (its extension replaced by ext when ext is not empty)
  // in each folder: the folder text and the file name are joined as they
  // stand (folders carry their trailing separator). 0 when found (the
  // folder is then GetFoundPath), -1 when not. An empty list looks in the
  // current folder.
  int SearchFile(std::string_view name, std::string_view ext);

  // The folder of the last successful search; null after a failed one.
  const char* GetFoundPath() const { return m_pFound; }
  // The full path of the last successful search.
  const std::string& GetFoundFile() const { return m_strFoundFile; }

 private:
  C1ValList m_Folders;
  const char* m_pFound = nullptr;        // into m_Folders, not owned
  const C1ValList* m_pCursor = nullptr;  // the folder that was found
  std::string m_strFoundFile;
};
