// The GUI test programs run in folders of their own (GuiTestMain.cpp), whatever the machine's
// administrator's file, the user's settings or runtime folder.
#include <gtest/gtest.h>

#include "support/PrivateFoldersCheck.h"

TEST(PrivateFolders, TheProgramRunsInFoldersOfItsOwn) {
    ExpectPrivateFoldersInForce();
}
