// The mask of a placed figure (MASK of a CAD item): a page file copied in
// as a clipping outline around the figure, placed by its base point and
// offsets on the figure's box.
#pragma once

#include <span>
#include <string>

class CDefParser;
struct CDblPoint;

class CMask {
 public:
  CMask() = default;
  virtual ~CMask() = default;

  // The MASK tokens: the file name; then the base point (vertical, then
  // horizontal character); then the x and y offsets (expressions).
  void Read(std::span<const std::string> tokens);
  void Read(const CDefParser* parser);
  void CopyTo(CMask* dst) const;

  // Copies the mask file into the page file over the box at pos (its
  // lower-left corner) of that size, inside a clip group "CS" ... "CEND".
  // Mode 5 writes no clip group and answers the mask's origin in pos. 0,
  // or the copy's error: a mask that cannot be read leaves nothing in the
  // page file.
  int Output(CDblPoint* pos, double width, double height, int mode);

  const std::string& GetFile() const { return m_strFile; }
  char GetVAlign() const { return m_cVAlign; }
  char GetHAlign() const { return m_cHAlign; }
  double GetOfsX() const { return m_dOfs[0]; }
  double GetOfsY() const { return m_dOfs[1]; }

 private:
  std::string m_strFile;
  char m_cVAlign = 'B';
  char m_cHAlign = 'L';
  double m_dOfs[2] = {0.0, 0.0};
};
