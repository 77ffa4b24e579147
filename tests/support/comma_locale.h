// A process locale whose decimal point is ',' for the tests that prove the
// engine's numbers do not follow it. ./test.sh builds de_DE.UTF-8 into the
// tree's .locales folder and points LOCPATH at it; where no such locale can
// be found the tests skip.
#pragma once

#include <clocale>
#include <cstring>
#include <string>

namespace testlocale {

// Switches LC_NUMERIC to a decimal-comma locale for the life of the object.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    m_saved = current ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        m_name = name;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, m_saved.c_str());
  }
  ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

  // The locale in force, or null when none with a decimal comma exists.
  const char* Name() const { return m_name; }

 private:
  std::string m_saved;
  const char* m_name = nullptr;
};

}  // namespace testlocale
