// The text of a money amount with Japanese units (MONEY items).
#pragma once

#include <string>
#include <string_view>

// Prefix, the amount and suffix. With unit type 1 an amount of digits
// (ASCII or full-width, copied as they stand) followed by keta implied
// zeros is written in groups: the digits before the last four with "万",
// the fourth and third from the end with "千" and "百", and the last two
// without a unit. A group of zeros only is left out with its unit, and the
// last group drops its leading zeros; an amount of zeros only is written
// as one zero. Any other unit type, or a value holding anything but
// digits, gives prefix + value + suffix unchanged.
std::string MoneyText(std::string_view value, int unitType, int keta, std::string_view prefix,
                      std::string_view suffix);
