// A block reference (BLOCKREF): fills a page, or the inside of a block,
// with blocks. It owns a chain of positions (an X and a Y relation to the
// parent plus an optional ARRAY step rule each) and a list of named blocks;
// for every position it reads the key of the current record from its data
// link, picks the block of that name and lets it lay the record out, then
// steps on, until the positions are used up, the data ends or a block ends
// the page.
//
// Results of the placement loop: 0 positions used up or no room left,
// 20 the data ended or a record ends the page, 30 a CHGPAGE 2 block ended
// the page (g_PrgMode.m_strRename holds its head value), 2 MAXREC passed,
// -90 a later record's key names no block; anything else is an error that
// travels up unchanged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "geometry/db_relation.h"
#include "geometry/dbl_point.h"
#include "geometry/step_spec.h"

class CdbBlock;
class CdbBox;
class CdbDbLink;
class CNameList;
struct iteminfo;

// One position of a block reference.
class CatPosList {
 public:
  explicit CatPosList(CdbDefBase* parent);
  virtual ~CatPosList();
  CatPosList(const CatPosList&) = delete;
  CatPosList& operator=(const CatPosList&) = delete;

  // DBFILE, XPOS, YPOS, ARRAY and ANGLE; 1 when the code was taken.
  int SetAttr(CDefParser* parser);
  // Appends an empty position at the end of the chain.
  CatPosList* AddNext();

  // The key of the current record: 1 key read, 0 no DEFITEM (empty key),
  // 2 no record left, or a negative error.
  int GetBlockName(std::string& key, CdbDbLink* link);
  // The offsets of both relations; they must refer to parent.
  int GetRelativePos(CDblPoint* rel, CdbDefBase* parent);
  // Own and reference base chars: the Y relation's first, then the X's.
  void GetOwnAlign(char out[2]) const;
  void GetRefAlign(char out[2]) const;
  CStepSpec* GetStep() const { return m_pStep.get(); }
  void SetActive() { m_nActive = 1; }
  void ClearActive() { m_nActive = 0; }
  int IsActive() const { return m_nActive; }
  CatPosList* GetNext() const { return m_pNext.get(); }
  CdbRelation& Rel(int bY) { return bY ? m_RelY : m_RelX; }
  CNameList* GetDataFiles() const { return m_pDataFiles.get(); }
  void SetDataFiles(std::unique_ptr<CNameList> files);
  double GetAngle() const { return m_dAngle; }

 private:
  CdbDefBase* m_pParent;  // not owned: the reference's parent, "P"
  int m_nActive = 0;
  CdbRelation m_RelX{'X'};
  CdbRelation m_RelY{'Y'};
  std::unique_ptr<CStepSpec> m_pStep;
  double m_dAngle = 0.0;
  std::unique_ptr<CNameList> m_pDataFiles;
  std::unique_ptr<CatPosList> m_pNext;
};

// One BLOCK entry of a block reference.
class CatBlkList {
 public:
  CatBlkList(const char* name, double units, CatPosList* position);
  virtual ~CatBlkList();
  CatBlkList(const CatBlkList&) = delete;
  CatBlkList& operator=(const CatBlkList&) = delete;

  void Append(std::unique_ptr<CatBlkList> entry);
  // Looks up every entry's block (kind 0x201) and resolves it.
  int SetDefPtr(CatDefTemp* registry, CdbDefBase* owner, CdbDbLink* link);
  // The block of the entry named key (the first entry for an empty key,
  // with units 1.0 and no position); null when none, reported as error
  // 1212 unless APSELECT is set.
  CdbBlock* SearchBlock(const std::string& key, double* units, CatPosList** position);
  // As SearchBlock, and nothing reported: the placement loop decides
  // what a key that names no block costs.
  CdbBlock* FindBlock(const std::string& key, double* units, CatPosList** position);
  CdbBlock* GetBlock() const { return m_pBlock; }
  CatBlkList* GetNext() const { return m_pNext.get(); }
  const std::string& GetName() const { return m_strName; }

 private:
  std::string m_strName;
  CdbBlock* m_pBlock = nullptr;  // held by g_SharedDefObjs
  double m_dUnits = 0.0;
  CatPosList* m_pPosition;       // not owned
  std::unique_ptr<CatBlkList> m_pNext;
};

class CdbBlockRef : public CdbDefBase {
 public:
  CdbBlockRef();
  ~CdbBlockRef() override;

  int SetAttr(CDefParser* parser) override;           // 34
  // A further BLOCKREF in the same owner: a new reference at the end of
  // the chain, which takes the following lines.
  CdbDefBase* GetNestedTarget() override;             // 36
  // The position of the active position's relation on one axis (0 X,
  // 1 Y) measured from base.
  virtual int GetXYref(CdbBox* base, double* offset, char* refChar, int axis);  // 68

  using CdbDefBase::SetDefPtr;
  int SetDefPtr(CatDefTemp* registry, CdbDefBase* owner);
  // Every position without DBFILE names of its own gets a copy of files.
  void SetDataFileList(CNameList* files);
  // The page-file name from the record (OUTITEM): 1 name formed, 0 none,
  // 2 no record left, or a negative error.
  int GetOutFileName(std::string& out);
  // The record whose name GetOutFileName gave cannot name a page file (its
  // folder is missing, the name too long): the record is passed and
  // reported with its number and its name. The report's result.
  int RefuseOutName();
  // The number of the next record the data holds for placing (the current
  // data file, else the files that follow it), 0 when it holds none, or
  // the open error of a data file that cannot be opened.
  int NextRecordLeft();
  // Item mode: 0 when the data holds a line for the host's call (the
  // current data file, else the files that follow it); else the report
  // of what is missing, by its result: no data file named (DBFILE,
  // DATAFILE), no line left, or the open error of a data file.
  int CheckHostRecord();
  // The placement loop (see above).
  int PlaceBlocks(int* pageNo, CdbDefBase** lastPattern);
  // The records laid out so far through the data links of the chain: a
  // page that did not raise it holds no record. A page-change block that
  // found its page empty, and so changed nothing, is not counted.
  int RecordsLaidOut() const;
  void GetActivePos(double pos[2]);
  using CdbDefBase::SetItemInfo;
  int SetItemInfo(iteminfo* items, int n, int flag);

  CdbDbLink* GetLink() const { return m_pLink; }
  CatPosList* GetPositions() const { return m_pPos.get(); }
  CatPosList* GetSecondPositions() const { return m_pPos2.get(); }
  CatBlkList* GetBlocks() const { return m_pBlocks.get(); }
  CdbBlockRef* GetNextRef() const { return m_pNextRef.get(); }
  const std::string& GetLinkName() const { return m_strLinkName; }

 private:
  // This reference alone (SetDefPtr walks the chain).
  int SetOwnDefPtr(CatDefTemp* registry, CdbDefBase* owner);
  // The positions of this reference alone (PlaceBlocks walks the chain).
  int PlaceOwnBlocks(int* pageNo, CdbDefBase** lastPattern);
  // A record whose key names no block and that this position is to take
  // and does not pass over: error 1212 naming the key, the record passed,
  // -90.
  int RefuseKey(const std::string& key);
  // The records this reference laid out that hold a place on a page.
  int OwnRecordsPlaced() const;
  int PlacePosition(CatPosList* pos, CdbBox* parent, const CDblPoint& parentPos,
                    const CDblPoint& parentSize, int* pageNo,
                    CdbDefBase** lastPattern, std::vector<const CatPosList*>& filled);
  CatPosList* CurrentPosition();
  // Inside a block: the record whose key was read is for a reference
  // further out, and ends the run of this one (kKeyForOuterRun).
  bool KeyForOuterRun(const std::string& key) const;
  static constexpr int kKeyForOuterRun = 40;
  // The record's block stands under a position filled on this page.
  static constexpr int kPositionFilled = 41;

  std::string m_strLinkName;
  CdbDbLink* m_pLink = nullptr;           // owned unless kept as shared
  std::unique_ptr<CatBlkList> m_pBlocks;
  std::unique_ptr<CatPosList> m_pPos;
  std::unique_ptr<CatPosList> m_pPos2;
  CdbBlock* m_pCurBlock = nullptr;        // not owned
  // Page-change blocks laid out on an empty page (they change nothing and
  // hold no place on it), and the records of this reference that hold a
  // place, counted when its run of the page began.
  int m_nIdlePageChanges = 0;
  int m_nPlacedAtStart = 0;
  std::unique_ptr<CdbBlockRef> m_pNextRef;
  CdbBlockRef* m_pChainTail = nullptr;    // last of the chain, kept by its head
  CatPosList* m_pCurPos = nullptr;        // position the reading adds to
  std::string m_strOutName;               // the last page name a record gave, as read
};
