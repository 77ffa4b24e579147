// The shared page-file fixture set (tests/data/pagefiles/): page files made
// by the engine's own writer, one file per concern and one holding them
// all, for every reader of the page-file grammar (the copier, the
// converter's reader, the job driver's rewriter).
//
// To extend the set, add a row to the table in page_fixtures.cpp and run
// the tests once with ORLATH_WRITE_PAGEFILES=1, which writes the set into
// the source tree; the fixture test then holds the files to what the
// writer makes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class COutFileVusk;

namespace pagefixtures {

struct Fixture {
  const char* file;   // name in tests/data/pagefiles/
  const char* about;  // what the file holds (listed in INDEX.txt)
  void (*write)(COutFileVusk& w);  // the content after the page header
  // Whether it places EPS files by name (files the set does not hold, so
  // that a converter does without them).
  bool placesEpsFiles = false;
};

// One row per concern.
std::span<const Fixture> Fixtures();

// The bytes of one fixture: the page header and the concern's content.
std::string Make(const Fixture& f);
// "all.utf": one header, then every concern in table order.
std::string MakeAll();
// "INDEX.txt": one line per file with what it holds.
std::string MakeIndex();

// Every file of the set by name, in the order of INDEX.txt.
std::vector<std::pair<std::string, std::string>> MakeSet();

// Whether the file of the set (all.utf too) places EPS files by name.
bool PlacesEpsFiles(std::string_view file);

}  // namespace pagefixtures
