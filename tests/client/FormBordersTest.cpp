// The border of every dialog of the program: a (fixed) dialog border keeps the size the dialog is
// shown at and offers no minimise or maximise button; the dialogs with a sizeable border (the
// communication status, the column hiding, the check lists and the one-line inputs that only
// widen) can still be resized, without those buttons either.
#include <QMdiArea>
#include <QWindow>
#include <memory>

#include "ClientGridFixture.h"
#include "ProgramDialogs.h"

using FormBordersTest = ClientGridFixture;

TEST_F(FormBordersTest, DialogBordersKeepTheirSizeAndNoDialogOffersMinimiseOrMaximise) {
    ProgramDialogs dialogs(*session, titles);
    for (const ProgramDialogs::Dialog& d : dialogs.All()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<Form> form = d.make(&area);
        form->ShowModeless();
        const QSize shown = form->size();
        // What the window system is told: a title bar with only the buttons named (without that it
        // would choose them itself), neither minimise nor maximise among them.
        const Qt::WindowFlags given = form->windowHandle()->flags();
        EXPECT_TRUE(given & Qt::CustomizeWindowHint);
        EXPECT_FALSE(given & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(form->Resizable(), d.resizable);
        if (d.resizable) {
            EXPECT_NE(form->minimumSize(), form->maximumSize());
        } else {
            EXPECT_EQ(form->minimumSize(), shown);
            EXPECT_EQ(form->maximumSize(), shown);
        }
        form->hide();
    }
    EXPECT_EQ(ui.Pending(), 0u);
}
