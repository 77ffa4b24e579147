// Side limits of an area (LIMITPOS): for each side (left, right, top,
// bottom) an item of the pattern with an offset and a code character. The
// limits take no part in placement; each named limit item must exist in the
// pattern.
#pragma once

#include <array>
#include <optional>
#include <string>

class CDefParser;
class CatItemList;
class CdbDefBase;

class CLimitPos {
 public:
  enum Side : int { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

  struct Limit {
    std::string itemName;
    CdbDefBase* item = nullptr;  // resolved, not owned
    double offset = 0.0;
    char code = 0;
  };

  CLimitPos() = default;
  virtual ~CLimitPos() = default;

  // LIMITPOS tokens: side letter (L, R, T, B), item name, code character,
  // offset expression. Another side letter changes nothing (false).
  static int SideOf(const char* token);
  bool SetAttr(CDefParser* parser);
  // Each side this one has becomes dst's; the resolved items are not
  // copied (the copy resolves its own).
  virtual void CopyTo(CLimitPos* dst) const;
  // Finds each named limit item by database name in both directions from
  // list: 0, or the pointer-setting error's result for the first missing
  // one. Sides without a name are skipped.
  int SetRefPtr(CatItemList* list);

  const std::optional<Limit>& GetLimit(int side) const { return m_Limits[static_cast<std::size_t>(side)]; }

 private:
  std::array<std::optional<Limit>, 4> m_Limits;
};
