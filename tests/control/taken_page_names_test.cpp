// The names a run's pages took: a page is refused or sent to an earlier
// page's file only when an earlier page took its identity, whatever the
// identities' hashes, wherever their names are kept (in memory, in the
// temporary file, past a file that could not be written).
#include "control/taken_page_names.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"

namespace {

uint64_t StandardHash(std::string_view identity)
{
    return std::hash<std::string_view>{}(identity);
}

// Every identity the same hash.
uint64_t OneHash(std::string_view)
{
    return 0x5eed'0000'0000'0001;
}

// Identities that differ in their last character only share their hash
// (its high bits too, which the table keeps).
uint64_t HashBarTheLast(std::string_view identity)
{
    return StandardHash(identity.substr(0, identity.empty() ? 0 : identity.size() - 1));
}

std::string Identity(const std::string& folder, int n)
{
    char number[16];
    std::snprintf(number, sizeof number, "%05d", n);
    return folder + (n % 3 == 0 ? "名簿" : "p") + number;
}

}  // namespace

TEST(TakenPageNames, OnlyAnIdentityTakenBeforeIsFound)
{
    const std::string longFolder = "out/" + std::string(200, 'f') + "/";
    struct Case {
        const char* name;
        TakenPageNames::Hash hash;
        int pages;
        std::string folder;
        uint64_t storeLimit;     // 0: the class's own
        rlim_t fileSizeLimit;    // 0: none; else the temporary file stops there
    } cases[] = {
        {"standard hash, names spilled to the file", &StandardHash, 20000, "out/", 0, 0},
        {"names of one hash but the last character", &HashBarTheLast, 20000, "", 0, 0},
        {"every name one hash", &OneHash, 400, longFolder, 0, 0},
        {"names past the store's limit kept in memory", &HashBarTheLast, 3000, "", 4096, 0},
        {"a file that stops taking names", &HashBarTheLast, 20000, "out/", 0, 100 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<testing_support::FileSizeLimit> limit;
        if (c.fileSizeLimit != 0) limit = std::make_unique<testing_support::FileSizeLimit>(c.fileSizeLimit);
        TakenPageNames taken(c.hash, c.storeLimit != 0 ? c.storeLimit : UINT64_MAX);
        EXPECT_TRUE(taken.empty());
        EXPECT_FALSE(taken.Find(Identity(c.folder, 0)));
        // Pages of every second number, named "p00000.utf" or "p00002"; the
        // numbers between are never taken, though their hash may be.
        for (int n = 0; n < c.pages; n += 2) {
            const std::string identity = Identity(c.folder, n);
            ASSERT_FALSE(taken.Contains(identity)) << identity;
            taken.Add(identity, identity + (n % 4 == 0 ? ".utf" : ""));
        }
        EXPECT_FALSE(taken.empty());
        // A later page of a taken identity never takes its place.
        for (int n = 0; n < c.pages; n += 10) taken.Add(Identity(c.folder, n), "later.utf");
        int wrong = 0;
        for (int n = 0; n < c.pages; ++n) {
            const std::string identity = Identity(c.folder, n);
            const std::optional<std::string> file = taken.Find(identity);
            const std::optional<std::string> expected =
                n % 2 != 0 ? std::nullopt : std::optional(identity + (n % 4 == 0 ? ".utf" : ""));
            if (file != expected && ++wrong < 5) ADD_FAILURE() << identity << ": " << file.value_or("(none)");
            if (taken.Contains(identity + "x") && ++wrong < 5) ADD_FAILURE() << identity << "x found";
        }
        EXPECT_EQ(wrong, 0);
        // The empty identity (a page named ".utf") is one like any other.
        EXPECT_FALSE(taken.Find(""));
        taken.Add("", ".utf");
        EXPECT_EQ(taken.Find(""), ".utf");
        EXPECT_EQ(taken.Find(Identity(c.folder, 4)), Identity(c.folder, 4) + ".utf");
    }
}
