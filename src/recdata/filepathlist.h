// Folders in which placed files are looked for (FILEPATH, PATHLIST): the
// first folder, in list order, that holds the file wins. A null or empty
// folder stands for the current folder and keeps its place in the order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
  // Appends n folders (a null one as the current folder); returns n.
  int AddPaths(const char* const* folders, int n);

  // Looks for name (its extension replaced by ext when ext is not empty)
  // in each folder: the folder text and the file name are joined as they
  // stand (folders carry their trailing separator). 0 when a regular file
  // is found (the folder is then GetFoundPath), -1 when not. An empty list
  // looks in the current folder.
  int SearchFile(std::string_view name, std::string_view ext);

  // The path a search for name tries first: name below the first folder,
  // or name alone in a list without folders. A missing file is reported
  // with it, so that the log shows where it was looked for.
  std::string FirstPath(std::string_view name) const;

  // The folder of the last successful search; null after a failed one.
  const char* GetFoundPath() const;
  // The full path of the last successful search.
  const std::string& GetFoundFile() const { return m_strFoundFile; }

 private:
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  std::vector<std::string> m_Folders;
  std::size_t m_nFound = kNotFound;  // index of the folder found
  std::string m_strFoundFile;
};
