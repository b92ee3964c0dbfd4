// Main of every test program without a GUI: the tests run in folders of the program's own
// (PrivateFolders), never in the machine's or the user's, and those are removed at the end.
#include <gmock/gmock.h>

#include <optional>

#include "support/PrivateFolders.h"

int main(int argc, char** argv) {
    std::optional<PrivateFolders> folders;
    if (!PrivateFolders::IsDeathTestChild(argc, argv)) folders.emplace();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
