// The phases of a run: the definition phase, the preparation and the page
// loop, and the clean-up. The run entries (run_entries.cpp) map onto the
// common run ProcessMain, which calls them in this order.
#pragma once

#include <string>

class CatDefTemp;
class CDefParser;
struct CDblPoint;

// Program that converts a page file to EPS after each page when HEADER
// TOEPS is set; found along PATH. It is given the page file and "test.eps".
inline constexpr const char* kEpsConverterProgram = "midtoeps";

// The common run after the argument step: root page, definition, page loop,
// clean-up. argv[5] (argc 6 or more) is record text in memory.
int RunAfterArgs(int argc, char** argv, const std::string& defPath, const char* homeDir);
// Reads the definition and resolves every reference; 0 or the first error.
int SetDef(const std::string& defPath, const char* homeDir);
// Feeds the change information's ADDITEM lines to the parser, after the
// whole definition file; 0.
int ReadAddItems(CatDefTemp* registry, CDefParser* parser);
// The same for an ADDITEM text already taken from the change information.
int ReadAddItems(CatDefTemp* registry, CDefParser* parser, const std::string& text);
// Once at the start of the page loop: tables, lists, offsets, data files,
// and a fresh output-name list.
void SetMiscData();
// The page loop; 0 when the data ended (or the last page number passed),
// else the error that stopped it.
int MakeMid();
// A negative page result: the page file is deleted (-200, the run goes on),
// kept and the run stopped (-300), or, for any other error, deleted unless
// ERRMODE 2 keeps the pages; the result for the page loop.
int HandlePageError(int c, bool skip, const std::string& name);
// Ends a run: frees the layout and resets the run's state; returns c.
int CleanupRun(int c);
// The current size of the root page ((0, 0) without one); the page-size
// record of the item information.
void GetRootSize(CDblPoint* out);
// Starts the EPS converter for one page without waiting for it; the page
// name is one argument whatever it holds. false when it could not start.
bool StartEpsConverter(const std::string& pageName);
