// A line formed in the fixed buffer of LineForm is the line the string's
// own appends give: whatever the buffer held before each part (parts that
// fit, parts that spill it, parts longer than the whole buffer), record
// text made safe as AppendSafeText makes it, and numbers as AppendNum4
// writes them, those of the general conversion too.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pagefile/line_form.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"

namespace {

TEST(LineForm, FormsWhatTheAppendsForm) {
  const std::string texts[] = {
      "",
      "F",
      "a\r\nb",
      "a\rb\nc\x1A",
      "\r\n\r\n",
      "\n\r",
      "end\r",
      "\x01\t\x1F\x7F\"q\"",
      "東京都千代田区\r\n丸の内",
      std::string(255, 'x') + "\r\n",
      std::string(256, 'y'),
      std::string(300, 'z') + "\r\n" + std::string(300, 'z'),
  };
  const double numbers[] = {0.0, -0.0, 2.2, -4.75, 12.5, 99999999.99994999, 1e300, -1e15};
  // Filled before each part up to each point around the end of the buffer.
  for (std::size_t fill : {0, 1, 200, 230, 240, 250, 254, 255, 256, 257, 300}) {
    for (const std::string& text : texts) {
      for (double v : numbers) {
        std::string expected = "<";
        std::string formed = "<";
        const std::string head(fill, 'h');
        expected += head;
        expected += "<TA F=";
        COutFileVusk::AppendSafeText(expected, text);
        expected += '>';
        pagenum::AppendNum4(expected, v);
        expected += "\r\n";
        expected += text;

        LineForm f(formed);
        f.Put(std::string_view(head));
        f.Put("<TA F=");
        f.PutSafe(text);
        f.Put('>');
        f.PutNum4(v);
        f.Put("\r\n");
        f.Put(std::string_view(text));
        f.Spill();
        ASSERT_EQ(formed, expected) << "fill " << fill << " text " << text.size() << " " << v;
      }
    }
  }
}

}  // namespace
