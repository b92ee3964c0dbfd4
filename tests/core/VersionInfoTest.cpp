/*
 * Checks the product texts that VersionInfo answers with, first the compiled-in ones and then
 * those of a block put in their place. The block is shared state outside the object, so installing
 * one changes what an existing VersionInfo returns.
 */
#include <gtest/gtest.h>

#include "core/IniFileLocation.h"
#include "core/VersionInfo.h"

namespace {

TEST(VersionInfo, GivesTheCompiledInTexts) {
    VersionInfo info(GetExecutableDirectory() + "core_tests");
    EXPECT_EQ(info.GetProductName(), "Korvane");
    EXPECT_EQ(info.GetFileVersion(), KORVANE_VERSION);
    EXPECT_EQ(info.GetFileDescription(), "Korvane position reporting client");
    EXPECT_EQ(info.GetLegalCopyright(), "(C) 2026 KelpTools");  // the About box puts "Copyright " before it
}

TEST(VersionInfo, GivesEmptyTextsWithoutAVersionBlock) {
    VersionInfo::InstallVersionBlock({});
    VersionInfo info("program");
    EXPECT_EQ(info.GetProductName(), "");
    EXPECT_EQ(info.GetFileVersion(), "");
    EXPECT_EQ(info.GetFileDescription(), "");
    EXPECT_EQ(info.GetLegalCopyright(), "");

    // The second value is the file version and the fourth the product name.
    VersionInfo::InstallVersionBlock({"", "2.1.0.7", "", "Other"});  // a block without some values
    EXPECT_EQ(info.GetFileVersion(), "2.1.0.7");                     // each call reads the block again
    EXPECT_EQ(info.GetProductName(), "Other");
    EXPECT_EQ(info.GetLegalCopyright(), "");
    // Without this, tests run later in the same process would read the block installed above.
    VersionInfo::RestoreVersionBlock();
    EXPECT_EQ(info.GetFileVersion(), KORVANE_VERSION);
}

}  // namespace
