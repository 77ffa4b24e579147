// Registry of the objects that the top-level commands of a definition make
// (blocks, patterns, item definitions, styles, data links, areas, rule
// items, imposition settings), and their factory.
//
// Ownership: a registered object belongs to the registry until a reference
// takes it (kind bit 0x2000); the first reference takes the object itself,
// every later one receives its Clone. An object whose Clone is itself is
// then held by several referrers and goes to g_SharedDefObjs. Areas (kind
// 0) are handed out as they are and never taken. The registry deletes, when
// it ends, every object no reference took.
#pragma once

#include <string>
#include <vector>

class CdbDefBase;
class CDefParser;

class TempBase {
 public:
  virtual ~TempBase() = default;
  virtual CdbDefBase* SearchDefPtr(int kind, const char* name) = 0;
  virtual CdbDefBase* SearchItemPtr(const char* name) = 0;
};

class CatDefTemp : public TempBase {
 public:
  static constexpr int kMaxObjects = 10000;

  CatDefTemp() = default;
  ~CatDefTemp() override;
  CatDefTemp(const CatDefTemp&) = delete;
  CatDefTemp& operator=(const CatDefTemp&) = delete;

  // The registered object (low 12 bits of the kind and exact name): areas as
  // they are; others taken the first time and cloned afterwards. Null and a
  // pointer-setting error when there is none.
  CdbDefBase* SearchDefPtr(int kind, const char* name) override;
  // The first registered item (item kind, adjusted or placeholder item) of
  // that name, taken or cloned as above (an item that answers IsShared is
  // taken every time). Null for a null name; null and a report when absent.
  CdbDefBase* SearchItemPtr(const char* name) override;

  // Creates and registers the object of the parser's command; null after a
  // definition error (a command that makes nothing, or the registry full).
  CdbDefBase* CreateDefObject(CDefParser* parser);

  // Each registered ruled line once, in registry order, then null; the
  // caller takes it over.
  CdbDefBase* GetNextKeisen();

  // Puts obj in the entry at index (the item definition's TYPE line
  // replaces its template by the item).
  void ReplaceEntry(int index, CdbDefBase* obj);

  int Count() const { return static_cast<int>(m_Entries.size()); }
  CdbDefBase* Entry(int index) const { return m_Entries[static_cast<std::size_t>(index)]; }

  // Names of the switch targets (NEXTDEF) whose references are being
  // resolved, outermost first: a target that is already on the path would
  // resolve copies of itself without end.
  std::vector<std::string>& SwitchPath() { return m_SwitchPath; }
  // Names of the block items whose patterns are being resolved, outermost
  // first: a block item that is on the path already would hold copies of
  // itself without end.
  std::vector<std::string>& BlockPath() { return m_BlockPath; }
  // Block items nested in block items hold copies of copies: a few levels
  // of a block item that holds the next one many times make copies by the
  // million. Counts one nested copy; false past kMaxNestedBlockItems.
  static constexpr int kMaxNestedBlockItems = 10000;
  bool CountNestedBlockItem() { return ++m_nNestedBlockItems <= kMaxNestedBlockItems; }

 private:
  // Registers obj; its index, or -1 (reported) when the registry is full.
  int Register(CdbDefBase* obj, CDefParser* parser);
  bool RoomFor(CDefParser* parser);
  CdbDefBase* Hand(std::size_t index);

  std::vector<CdbDefBase*> m_Entries;
  // Whether a reference took the entry's object. Kept here, so that the
  // registry never looks into an object its taker may have deleted already.
  std::vector<bool> m_Taken;
  std::size_t m_nKeisenCursor = 0;
  std::vector<std::string> m_SwitchPath;
  std::vector<std::string> m_BlockPath;
  int m_nNestedBlockItems = 0;
};

// The item factory: the item class the TYPE tokens choose, named name.
// Null (reported) for an unknown type.
CdbDefBase* CreateItemByType(CDefParser* parser, const char* name);
