// The files a run reads: its definition (and the files it includes), its
// data files and the tables its definition or the host names. The run's
// output-name list and logs never take the place of one of them.
#pragma once

#include <string>

// The input of the run that path names, by whatever name (a link, another
// spelling): the input's name as the run knows it, or "" when path names
// none of them.
std::string RunInputAt(const std::string& path);
