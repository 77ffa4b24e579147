// The placed-figure item (CAD): puts a drawing named by the record into its
// box. An EPS file is converted into page-file lines or written as a
// reference, a DXF drawing is converted by the DXF reader, and an image
// file (PNG, JPEG, BMP, TIFF, PDF) becomes a placed-file line for the
// converter. The file is looked for in the search folders; a name without
// an extension tries the image extensions. The figure is fitted into the
// box keeping or ignoring its aspect ratio, aligned by its insertion base,
// and may be surrounded by a mask. In the box modes a frame with the file
// name stands for the artwork.
#pragma once

#include <memory>
#include <string>

#include "geometry/dbl_point.h"
#include "layout/area/rel_area.h"

class CFilePathList;
class CMask;
struct ItemTypeEntry;

class CCadItem : public CdbRelArea {
 public:
  enum : uint32_t {
    kPlaced = 0x0001,
    kAltRef = 0x0002,
    kChkSize = 0x0004,
    kMix = 0x0008,
    kBoxMode1 = 0x0010,
    kBoxMode2 = 0x0020,
    kBoxMode3 = 0x0040,
    kBoxMode4 = 0x0080,
    kScaleMode1 = 0x0100,
    kScaleMode2 = 0x0200,
    kScaleModeOther = 0x0400,
    kScaleMode3 = 0x0800,
    kFixedName = 0x1000,
    kFixedPos = 0x2000,
    kInsBaseSet = 0x4000,
    kNothing = 0x8000,
    kBoxMode5 = 0x10000,
    kReadIn = 0x20000,
  };
  // Kinds of GetFileType.
  enum : int { kOther = 0, kEps = 1, kTif = 2, kBmp = 3, kJpg = 4, kPng = 5, kPdf = 6 };

  CCadItem();
  ~CCadItem() override;

  int GetAreaType() override { return 1; }                                  // 8
  int IsPlaced() override { return (m_nCadFlags & kPlaced) ? 1 : 0; }       // 13
  void SetAltRef() override { m_nCadFlags |= kAltRef; }                     // 14
  int IsCadItem() override { return 1; }                                    // 29
  CdbDefBase* Clone() override;                                             // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  int SetAttr(CDefParser* parser) override;                                 // 34
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;         // 35
  int SetValue(const char* value) override;                                 // 37
  int HasValue() override;                                                  // 46
  int CheckFit(double* size, int* lines) override;                          // 49
  int OutputItem() override;                                                // 50

  // The type word of the item line: "EPS", "DXF", "MIX" or an image word.
  void SetCadType(const char* word);

  // Appends the image extensions to a name without '.' (the first that
  // exists in the search folders wins), then answers the kind by the last
  // four characters of the name.
  int GetFileType();
  // The text after the last '.' of the file name, else "UnKnown".
  std::string GetExt() const;
  // Moves p, the box's reference coordinate on one axis (box extent a,
  // box base char c), to the start edge of a figure of extent b placed by
  // the insertion char d.
  static double AlignInsert(double p, double a, double b, char c, char d);
  // The scale factors of a figure of size bbox in a box of size at pos,
  // and pos moved to the lower-left corner of the figure as it is drawn:
  // scaled by the factors, or by drawnScale when given (art that the EPS
  // reader converts at a scale of its own). A figure without extent is
  // placed unscaled.
  void FitScale(int scaleKind, CDblPoint* pos, const CDblPoint& size, const CDblPoint& bbox,
                const char insBase[2], double* sx, double* sy,
                const CDblPoint* drawnScale = nullptr) const;

  uint32_t GetCadFlags() const { return m_nCadFlags; }
  const std::string& GetCadType() const { return m_strCadType; }
  const std::string& GetFileName() const { return m_strFile; }

  // The factory's maker of the CAD row.
  static CdbDefBase* Make(const ItemTypeEntry& row, const char* second);

 private:
  // Looks name (with ext in place of its extension when ext is given) up
  // in the search folders or the current folder: 0 when a regular file is
  // found, the path then in m_strFound. A name from the record that would
  // leave the folders (absolute, "..") is never found.
  int FindFigureFile(const std::string& name, const char* ext);
  int EpsFile(CDblPoint* size, CDblPoint* pos, int mode);
  int DxfFile(const CDblPoint& size, const CDblPoint& pos);
  int ScaleKind() const;
  // The found file's path in the page file's text (UTF-8).
  std::string FoundPathText() const;
  // The file name below the first search folder (ANSI), as a missing file
  // is reported.
  std::string SearchedPath() const;
  int NotFound(const char* what, int kind);

  uint32_t m_nCadFlags = 0;
  int m_nOfsKind = 0;
  std::string m_strCadType;
  std::string m_strName;   // FNAME or the record value, as defined
  std::string m_strFile;   // the name this record places (an extension added)
  std::unique_ptr<CFilePathList> m_pPaths;
  std::string m_strExt;
  CDblPoint m_Ofs1;
  CDblPoint m_Ofs2;
  char m_cInsBase[2] = {'B', 'L'};
  std::unique_ptr<CMask> m_pMask;
  char m_cReset[2] = {0, 0};
  int m_nScale = 0;
  std::string m_strFound;  // ANSI path of the last file found
  bool m_bBoxRead = false;
};
