// Base classes of every object built from a layout definition.
//
// CdbRoot carries the kind code and declares the first block of virtual
// operations (kind questions); CdbDefBase adds the name and the parent and
// the operations of the reading, resolving, value, placement and output
// phases. The declaration order below is the slot order the layout engine
// relies on; subclasses override the slots that concern them and keep the
// defaults for the rest.
#pragma once

#include <cstdint>
#include <string>

#include "definition/def_object_pool.h"

class CDefParser;
class CatDefTemp;
class CatItemList;
class CdbRelArea;
class CdbBox;
class CPatternHost;
class CPatternItemOps;
struct CDblPoint;
struct CDblRect;
struct iteminfo;

// Kind codes: the low 12 bits give the kind, 0x400 marks areas and items,
// 0x2000 marks an object a reference has taken, 0x8000 marks the block
// reference.
enum : int32_t {
    kKindMask = 0xFFF,
    kKindItemBit = 0x400,
    kKindTaken = 0x2000,
    kKindBlockRefMask = 0x8FFF,

    kKindPage = 0x101,
    kKindNonburuRef = 0x102,
    kKindHasiraRef = 0x103,
    kKindBlkAry = 0x104,
    kKindBlock = 0x201,
    kKindItemPtrn = 0x202,
    kKindBlockRef = 0x8201,
    kKindStdItem = 0x401,
    kKindPostFixed = 0x405,
    kKindPrePostFixed = 0x407,
    kKindUserItem = 0x40F,
    kKindPhotoItem = 0x421,
    kKindPartsItem = 0x422,
    kKindCadItem = 0x423,
    kKindKeiItem = 0x424,
    kKindBlockItem = 0x425,
    kKindConnectItem = 0x42F,
    kKindDbLink = 0x801,
    kKindKeisen = 0x802,
    kKindTxtStyle = 0x803,
    kKindRelX = 0x804,
    kKindRelY = 0x805,
    kKindLayoutFile = 0x808,
};

class CdbRoot {
public:
    CdbRoot() = default;
    explicit CdbRoot(int32_t kind) : m_nKind(kind) {}
    virtual ~CdbRoot() = default;                        // slot 0

    // Definition objects take their memory from a pool kept across runs
    // (def_object_pool.h); the virtual destructor hands back the size of
    // the class that was made.
    static void* operator new(std::size_t size) { return AllocDefObject(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FreeDefObject(p, size); }

    CdbRoot(const CdbRoot&) = delete;
    CdbRoot& operator=(const CdbRoot&) = delete;

    virtual int IsTextItem() { return 0; }               // 1
    virtual int IsSepItem() { return 0; }                // 2
    virtual int IsTotalItem() { return 0; }              // 3
    virtual int IsLastItem() { return 0; }               // 4
    virtual int IsContItem() { return 0; }               // 5
    virtual int IsContPos() { return 0; }                // 6
    virtual int GetNameFlag() { return 0; }              // 7
    virtual int GetAreaType() { return 0; }              // 8
    virtual int IsShared() { return 0; }                 // 9
    virtual int GetUserType() { return 0; }              // 10
    virtual const char* GetRefName() { return nullptr; } // 11
    virtual int SetAreaRef(CdbRelArea* /*area*/) { return 0; }  // 12
    virtual int IsPlaced() { return 0; }                 // 13
    virtual void SetAltRef() {}                          // 14
    virtual void SetTotalValue() {}                      // 15
    virtual int IsMidasiItem() { return 0; }             // 16
    virtual int IsMidasiOut() { return 1; }              // 17
    virtual int IsMidasiChg() { return 0; }              // 18
    virtual int IsAdjItem() { return 0; }                // 19
    virtual int IsDummyItem() { return 0; }              // 20
    virtual int IsDspOtherItem() { return 0; }           // 21
    virtual int IsFixedItem() { return 0; }              // 22
    virtual int IsBlockItem() { return 0; }              // 23
    virtual int IsRecNoInPg() { return 0; }              // 24
    virtual int IsPrePostFixedItem() { return 0; }       // 25
    virtual int IsInGroupBlock() { return 0; }           // 26
    virtual int IsGType1() { return 0; }                 // 27
    virtual int IsNameSet() { return 0; }                // 28
    virtual int IsCadItem() { return 0; }                // 29
    virtual int IsKeiItem() { return 0; }                // 30
    // Items give their current value text, not their name.
    virtual void GetValue(std::string& out) { out.clear(); }   // 31

    int32_t GetKind() const { return m_nKind; }
    void SetKind(int32_t kind) { m_nKind = kind; }

    int IsPage() const { return (m_nKind & kKindMask) == kKindPage; }
    int IsBlockRef() const { return (m_nKind & kKindBlockRefMask) == kKindBlockRef; }
    int IsItemKind() const { return (m_nKind & kKindItemBit) != 0; }
    int IsTaken() const { return (m_nKind & kKindTaken) != 0; }
    void SetTaken() { m_nKind |= kKindTaken; }
    // Lookups by kind compare the low 12 bits only, so a taken object is
    // still found under its kind.
    bool IsKindOf(int32_t kind) const { return (m_nKind & kKindMask) == (kind & kKindMask); }

protected:
    int32_t m_nKind = 0;
};

class CdbDefBase : public CdbRoot {
public:
    CdbDefBase() = default;
    explicit CdbDefBase(int32_t kind) : CdbRoot(kind) {}
    ~CdbDefBase() override = default;

    // A class that can be copied answers a new object of its own class;
    // the default shares the object itself.
    virtual CdbDefBase* Clone() { return this; }                        // 32
    // Copies this object's fields into dst; overriding classes copy their
    // own fields first and call their base class last.
    virtual CdbDefBase* CopyTo(CdbDefBase* dst);                        // 33
    // One definition line: NAME sets the name, anything else is a
    // definition error of the parser's current line.
    virtual int SetAttr(CDefParser* parser);                            // 34
    virtual int SetDefPtr(CatDefTemp* /*registry*/, CatItemList* /*items*/) { return 0; }  // 35
    virtual CdbDefBase* GetNestedTarget() { return nullptr; }           // 36
    virtual int SetValue(const char* /*value*/) { return -1; }          // 37
    virtual int PutValue(const char* /*value*/) { return 0; }           // 38
    virtual int GetPos(CDblPoint* /*pos*/, CDblPoint* /*size*/) { return 1; }      // 39
    virtual int GetBasePos(CDblPoint* /*pos*/, CDblPoint* /*size*/) { return 1; }  // 40
    virtual CdbDefBase* GetNextArea() { return nullptr; }               // 41
    virtual int Reserved42(void*, void*, void*) { return -1; }          // 42
    virtual int Reserved43(void*, void*, void*) { return -1; }          // 43
    virtual int IsBox() { return 0; }                                   // 44
    virtual int IsTate() { return 0; }                                  // 45
    virtual int HasValue() { return 1; }                                // 46
    virtual int ChkResetPos(int /*bY*/) { return 0; }                   // 47
    virtual int CalcRelPos(int, CdbDefBase* /*parent*/, int) { return 0; }  // 48
    virtual int CheckFit(double*, int*) { return 0; }                   // 49
    // Reports that the object has nothing to draw; the run goes on.
    virtual int OutputItem();                                           // 50
    virtual int ReduceSize() { return 0; }                              // 51
    virtual void ResetState(int /*keep*/) {}                            // 52
    virtual int GetValueInt() { return 0; }                             // 53
    virtual const char* GetValueStr() { return ""; }                    // 54
    virtual void SetFont(const char* /*font*/) {}                       // 55
    virtual void SetFontJ(const char* /*font*/) {}                      // 56
    virtual void SetColor(const char* /*text*/) {}                      // 57
    virtual int ChkNextDef() { return 0; }                              // 58
    virtual int IsNextDefOn() { return 0; }                             // 59
    virtual int GetHeadValue() { return 0; }                            // 60
    virtual void GetAreaOfst(CDblPoint* /*out*/) {}                     // 61
    virtual int SetItemInfo(const iteminfo* /*info*/) { return 0; }     // 62
    virtual void SetSpecStyle() {}                                      // 63
    virtual int Overlaps(CdbBox* /*other*/) { return 0; }               // 64
    virtual void SetBoxFlag(int /*on*/) {}                              // 65
    virtual int GetBoxFlag() { return 0; }                              // 66
    virtual int ChkDependItem() { return 0; }                           // 67
    // What an item offers the entry of its pattern, and what a box offers
    // the pattern laid out into it (layout/pattern/pattern_item_ops.h); null for
    // objects without those abilities. Asked on every item of every record,
    // so a virtual answer rather than a cast across the class tree.
    virtual CPatternItemOps* GetPatternOps() { return nullptr; }
    virtual CPatternHost* GetPatternHost() { return nullptr; }
    // The object as a box (a placed rectangle), or null; in place of a
    // dynamic_cast on the paths that every record takes.
    virtual CdbBox* GetBox() { return nullptr; }

    // The name, or null when no NAME command or copy has set one.
    const char* GetNamePtr() const { return m_bHasName ? m_strName.c_str() : nullptr; }
    // Sets the name to a copy of name; null removes it.
    void SetName(const char* name);

    CdbDefBase* SetParent(CdbDefBase* parent) { m_pParent = parent; return this; }
    // The parent of a page or a block reference; any other object reports
    // "No Parent Object" and answers null (they reach their parent through
    // their own relations).
    CdbDefBase* GetParent();
    // The parent pointer as it stands, for the objects that own or place
    // this one.
    CdbDefBase* GetParentUnchecked() const { return m_pParent; }

    // "[Object Error]" report about this object at level; the error log's
    // result (the negated level from 100 on, else 0).
    int ObjectError(int level, int errNo, const char* funcName);

protected:
    std::string m_strName;
    bool m_bHasName = false;
    CdbDefBase* m_pParent = nullptr;   // not owned
};

// The object as a box, or null (a null object too).
inline CdbBox* AsBox(CdbDefBase* object) { return object ? object->GetBox() : nullptr; }
