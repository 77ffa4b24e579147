// Run-state globals shared by the phases of a run. They exist once per load
// of the library; they are what makes calls of the run entries
// non-reentrant.
#pragma once

#include <cstdint>
#include <string>

#include "util/one_val_list.h"
#include "recdata/vallist.h"

class CdbPage;

// Root object of the definition (PAGEDEF target): created by each run
// entry, deleted by the clean-up.
extern CdbPage* g_pRootPage;

// Drawn text extent of a run: maximum x, maximum y, minimum x, minimum y
// (mm). The line composer widens it with every text line it places.
extern double g_dDrawBox[4];
// Page size given by SetPageSize; (0, 0) none.
extern double g_dPageSize[2];
// Page size reported by DqvVuskMain2.
extern double g_dResultSize[2];
// (The colour mode g_nColorMode is kept with the colours, cmyk_color.h.)
// Whether the DICTFILE dictionary and the HENKEIFILE character list were
// read: 1 read, 2 reading failed, 0 not tried.
extern int g_nValListState;
extern int g_nCharListState;
// The dictionary of key, '=', value lines (HEADER DICTFILE) and the
// character list (HENKEIFILE), with the names they were read from. They
// belong to the run: read from the files its definition names when its
// pages begin, emptied when it ends.
extern std::string g_strDictName;
extern CValList g_ValList;
extern std::string g_strCharListName;
extern C1ValList g_CharList;

// Widens g_dDrawBox by a placed text line's box (left, bottom, right, top).
void WidenDrawBox(double left, double bottom, double right, double top);
// Starts the drawn extent anew: maximum (0, 0), minimum (9999999999.9, ...).
void ResetDrawBox();
