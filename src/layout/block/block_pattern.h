// What a block asks of the item pattern it lays a record out with.
//
// A block holds its patterns as definition objects (the registry hands them
// over); BlockPatternOf gives the operations of one: those of the item
// pattern (CdbItemPtrn), of a class that answers them itself, or, for an
// object of any other class, those of an empty pattern that takes no
// values, lays out nothing and fits every record.
#pragma once

#include <memory>
#include <string>

#include "definition/def_base.h"
#include "geometry/dbl_point.h"

class CatDefTemp;
class CdbBox;
class CdbDbLink;
struct iteminfo;

// The pass of the host's item records that takes back the values a call
// handed over.
inline constexpr int kHostItemsForget = 2;

class CBlockPattern {
 public:
  virtual ~CBlockPattern() = default;

  // Resolves the pattern's entries once the definition is read; its parent
  // becomes block. 0 or a failure.
  virtual int ResolvePattern(CatDefTemp* registry, CdbDefBase* block, CdbDbLink* link) = 0;
  // One value of the current record for the entries of that name.
  virtual int TakeItemValue(const char* name, const char* value) = 0;
  // Places and writes the items into block: 0 laid out, 500 does not fit,
  // anything else an error that the block passes on unchanged.
  virtual int LayoutPattern(CdbBox* block, double* units) = 0;
  // The head value of the pattern (the value text of its first entry), or
  // an empty text.
  virtual std::string HeadValueText() = 0;
  // Lower-left and upper-right corners of the placed items; false when the
  // pattern placed none.
  virtual bool ItemsExtent(CDblPoint* min, CDblPoint* max) = 0;
  // The host's item records: apply (pass 0), reset the laid-out sizes
  // (pass 1) or take back the values (pass 2, kHostItemsForget).
  virtual int ApplyHostItems(iteminfo* items, int n, int pass) = 0;
  // Where the items of the record just laid out landed, for the host (the
  // item modes of SetItemMode and SetItemMode2): 0, or -1 when the
  // item-information file cannot be created. A pattern without items
  // lists nothing.
  virtual int WriteItemInfo() { return 0; }
};

// The operations of the pattern object obj (never null for a non-null obj).
std::unique_ptr<CBlockPattern> BlockPatternOf(CdbDefBase* obj);
