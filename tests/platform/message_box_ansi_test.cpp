/*
 * Checks that MessageBoxAnsi hands its CP932 text and caption to the installed sink as UTF-8, and
 * answers kIdOk for kMbOk and kIdYes for kMbYesNo.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_reported;

void Capture(const char* text, const char* caption, unsigned) {
    g_reported.push_back(std::string(caption) + "|" + text);
}

TEST(MessageBoxAnsi, ReportsCp932TextInUtf8) {
    g_reported.clear();
    platform::MessageSink previous = platform::SetMessageSink(Capture);
    // "エラー" and "表示" in CP932; then a byte that is not CP932.
    EXPECT_EQ(platform::MessageBoxAnsi("\x83\x47\x83\x89\x81\x5B", "\x95\x5C\x8E\xA6", platform::kMbOk),
              platform::kIdOk);
    EXPECT_EQ(platform::MessageBoxAnsi("a\xA0" "b\x82\xA0", "c", platform::kMbYesNo), platform::kIdYes);
    // The old sink goes back before any assert, so a failed check cannot leave Capture installed.
    platform::SetMessageSink(previous);
    ASSERT_EQ(g_reported.size(), 2u);
    EXPECT_EQ(g_reported[0], "表示|エラー");
    EXPECT_EQ(g_reported[1], "c|a?bあ");
}

}  // namespace
