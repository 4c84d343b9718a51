// Opening a library at first use: a missing library or symbol is a clear answer, never a crash.
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

using eng::SharedLibrary;

TEST(SharedLibraryTest, OpensTheFirstNameThatLoadsAndSaysWhyWhenNoneDoes)
{
    std::string error;
    EXPECT_EQ(SharedLibrary::Open({"libseekcozy-none.so.0", "libseekcozy-none.so"}, &error), nullptr);
    EXPECT_NE(error.find("libseekcozy-none.so.0"), std::string::npos) << error;
    EXPECT_NE(error.find("libseekcozy-none.so:"), std::string::npos) << "every name tried is named: " << error;

    // zlib is on every machine that builds the game (bundles are zips).
    const auto zlib = SharedLibrary::Open({"libseekcozy-none.so.0", "libz.so.1"}, &error);
    ASSERT_NE(zlib, nullptr) << error;
    EXPECT_EQ(zlib->name(), "libz.so.1");
    const char* (*version)() = nullptr;
    ASSERT_TRUE(zlib->Bind(version, "zlibVersion"));
    EXPECT_EQ(version()[0], '1');
    int (*missing)(int) = reinterpret_cast<int (*)(int)>(1);
    EXPECT_FALSE(zlib->Bind(missing, "seekcozy_no_such_function"));
    EXPECT_EQ(missing, nullptr);
}
