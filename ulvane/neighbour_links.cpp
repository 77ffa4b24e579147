/*
 * Keeps the one links table, made on first use, that Links returns and InstallLinks swaps.
 */
#include "neighbour_links.h"

namespace {

UlvaneLinks& Table() {
    static UlvaneLinks links;
    return links;
}

}  // namespace

UlvaneLinks& Links() { return Table(); }

UlvaneLinks InstallLinks(const UlvaneLinks& links) {
    UlvaneLinks old = Table();
    Table() = links;
    return old;
}
