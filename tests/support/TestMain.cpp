// Main of every test program without a GUI: the tests run in folders of the program's own
// (PrivateFolders), never in the machine's or the user's, and those are removed at the end.
// Given --each-test-alone, it runs each test in a process of its own (EachTestAlone.h).
#include <gmock/gmock.h>

#include <optional>

#include "support/EachTestAlone.h"
#include "support/PrivateFolders.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = EachTestAlone::Run(argc, argv)) return *status;
    std::optional<PrivateFolders> folders;
    if (!PrivateFolders::IsDeathTestChild(argc, argv)) folders.emplace();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
