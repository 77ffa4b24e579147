// The engine keeps the keys of its font tables as the tables give them.
#include "measure/font_table_load.h"

std::string FontTableKey(const std::string& key, CharStep) { return key; }
