// Look-up of the host's target-item records (SetTrgComItem) by item name.
#pragma once

#include <string>

struct TrgComItem;

// The first record of that name in the settings object's list, or null.
TrgComItem* FindTrgComItem(const std::string& name);
