// The entries of liborlath and libvostrel as the library binds them. The
// two libraries' headers cannot meet in one source file (they declare the
// font entries and SetPageSize apart), so each is bound in a file of its
// own.
#pragma once

#include "neighbour_links.h"

void BindEngineLinks(UlvaneLinks& links);
void BindConverterLinks(UlvaneLinks& links);
