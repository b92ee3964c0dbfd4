// The accounts window's longest confirmations, shown in the confirmation dialog: every line of the
// message lies inside the label, the label is shown whole, and the count on the last line with it.
// A message taller than the screen scrolls within a dialog that fits the screen.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <string>

#include "client/AccountDeletion.h"
#include "client/AccountLinking.h"
#include "grid/TConfirmationForm.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/QtText.h"

namespace {

// The rectangle of the label's lines as it draws them.
QRect Lines(const QLabel& label) {
    // The rectangle passed in sets the width at which lines wrap but does not cap the height, so
    // text too tall for the label gives a result reaching outside it. The label's own alignment
    // and wrapping are used so that the result can be compared with its contents rectangle.
    return label.fontMetrics().boundingRect(
        label.contentsRect(), int(label.alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs, label.text());
}

std::string Rect(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

}  // namespace

TEST(ConfirmationLayout, TheWholeMessageAndItsCountAreShown) {
    // The last argument is the record count that ends the text, here 1234567; LinkAllDisplayedText
    // below takes its count first, 9876.
    const AccountDeletion::Confirmation masters = AccountDeletion::BuildDeletionText(12, 345, false, 1234567);
    const AccountDeletion::Confirmation single = AccountDeletion::BuildDeletionText(1, 1, true, 1);
    const struct {
        std::string caption;
        std::string text;
        std::string lastLine;
    } cases[] = {
        {masters.Caption, masters.Text, "Total number of records : 1234567"},
        {single.Caption, single.Text, "Total number of records : 1"},
        {"Linking on All Displayed Accounts", AccountLinking::LinkAllDisplayedText(9876, 12, 345),
         "Total number of records : 9876"},
    };
    ScriptedUi ui;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The count must be the very end of the text, after a blank line: only then does finding
        // all the lines inside the label prove that the count is shown.
        ASSERT_TRUE(c.text.ends_with("\n\n" + c.lastLine));
        TConfirmationForm form(nullptr, 1, true, c.caption, c.text);
        // The handler is set before ShowModal, which runs it while the dialog is up; its click on
        // Cancel ends the modal loop and gives the mrCancel expected below.
        ui.ExpectModal<TConfirmationForm>([&c](TConfirmationForm& f) {
            const auto* label = f.Control<QLabel>("MessageLabel");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(FromQt(label->text()), c.text);
            const QRect inside = label->contentsRect();
            const QRect lines = Lines(*label);
            EXPECT_TRUE(inside.contains(lines)) << Rect(lines) << " outside " << Rect(inside);
            // More than six line spacings high, so the text was measured as many lines and not as
            // one short line that would fit anywhere.
            EXPECT_GT(lines.height(), 6 * label->fontMetrics().lineSpacing());
            // Nothing around the label cuts it, and the dialog fits the screen.
            EXPECT_EQ(label->visibleRegion(), QRegion(label->rect()));
            EXPECT_LE(f.frameGeometry().height(),
                      QGuiApplication::primaryScreen()->availableGeometry().height());
            f.Control<QPushButton>("CancelButton")->click();
        });
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
}

TEST(ConfirmationLayout, AMessageTallerThanTheScreenScrollsToItsLastLine) {
    std::string text = "Accounts: All Displayed\n";
    // With the heading, the two blank lines and the total, the 80 lines make a message of 84.
    for (int i = 1; i <= 80; ++i) text += "\nLine " + std::to_string(i);
    text += "\n\nTotal number of records : 80";
    ScriptedUi ui;
    TConfirmationForm form(nullptr, 80, true, "All Displayed Record Deletion", text);
    ui.ExpectModal<TConfirmationForm>([](TConfirmationForm& f) {
        EXPECT_LE(f.frameGeometry().height(), QGuiApplication::primaryScreen()->availableGeometry().height());
        const auto* label = f.Control<QLabel>("MessageLabel");
        const QRect lines = Lines(*label);
        // The label keeps its full height even here; it is the scroll area around it that cuts
        // what shows.
        EXPECT_TRUE(label->contentsRect().contains(lines));
        // The last line must start out of sight, or finding it visible after the scroll would
        // prove nothing.
        EXPECT_FALSE(label->visibleRegion().contains(lines.bottomLeft()));
        const auto* area = f.Control<QScrollArea>("MessageArea");
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        EXPECT_TRUE(bar->isVisible());
        bar->setValue(bar->maximum());
        // The rectangle is in the label's own coordinates, which scrolling does not change, so it
        // still holds here. Both bottom corners are tested to show that the last line is not cut
        // at either side.
        EXPECT_TRUE(label->visibleRegion().contains(lines.bottomLeft()));
        EXPECT_TRUE(label->visibleRegion().contains(lines.bottomRight()));
        f.Control<QPushButton>("CancelButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}
