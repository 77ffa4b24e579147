// Every page a pass asks for is on its sheet, or the pass fails and the job
// log names the page: two pages never share one page file, and a page
// counts as made only when its own engine run left it under its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "info_lists.h"

// Two entries that the positions of a sheet of n take and that name one page
// file (page names whose ANSI forms meet, such as two names whose
// characters have no ANSI form): each run would overwrite the other's page.
// Entries of one definition and one record are one page and may share it.
// 0, or -7 with a job-log line naming both pages and the file. An entry
// whose page name opens a quote that its record never closes fails the
// same way, its line naming the page.
int CheckPagesApart(const CDataAray& pattern, int n, const std::string& home);

// Before the run of a page: a file that an earlier job left under the page
// file's name goes (a regular file of that very name only), so that the
// page stands there after the run only when the run made it.
void RemoveEarlierPage(const std::string& pagePath);

// After the run: the size of the page file under its name (a regular file
// of that very name), or none when the run did not make it.
std::optional<std::int64_t> MadePageSize(const std::string& pagePath);

// The job-log lines of a page that is not on the sheet.
void LogPageNotMade(const UlvaneEntryView& entry, const std::string& why);
void LogEngineFailed(const UlvaneEntryView& entry, int result);
