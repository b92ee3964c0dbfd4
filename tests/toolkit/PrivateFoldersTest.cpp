// The GUI test programs run in folders of their own (GuiTestMain.cpp), whatever the machine's
// administrator's file, the user's settings or runtime folder, and with DejaVu's fonts alone,
// whatever other fonts the machine has.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include "support/PrivateFoldersCheck.h"
#include "toolkit/QtText.h"

TEST(PrivateFolders, TheProgramRunsInFoldersOfItsOwn) {
    ExpectPrivateFoldersInForce();
}

TEST(PrivateFolders, TheProgramSeesDejaVusFontsAlone) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // Besides the generic names that the toolkit lists too.
    for (const QString& family : families)
        EXPECT_TRUE(family.startsWith("DejaVu") || family == "Sans Serif" || family == "Serif" ||
                    family == "Monospace")
            << FromQt(family);
    // The report's font falls back to the sans-serif one.
    EXPECT_EQ(FromQt(QFontInfo(QFont("Arial")).family()), "DejaVu Sans");
}
