// Where a form appears and how its border lets it be sized: centred on its owner at the size it
// is shown at (after its show hook has laid out its mode), whole on the screen's available area;
// a dialog border keeps that size and offers no minimise or maximise button.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

#include "guisupport/OffscreenScreens.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
#include "toolkit/MessageRouter.h"

namespace {

// A form of a size given at construction.
class SizedForm : public Form {
public:
    explicit SizedForm(QWidget* owner) : Form(owner) { resize(320, 180); }
};

// A form sized by its layout alone.
class LaidOutForm : public Form {
public:
    explicit LaidOutForm(QWidget* owner) : Form(owner) {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"First", "Second", "Third", "Fourth"}) {
            layout->addWidget(new QLabel(name, this));
            layout->addWidget(new Edit(this, name));
        }
    }
};

// A form whose show hook lays out its mode: a tall part that only the mode shows, the form as
// large as its layout asks.
class ModeForm : public Form {
public:
    explicit ModeForm(QWidget* owner) : Form(owner) {
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(new Edit(this, "NameEdit"));
        modePart_ = new QWidget(this);
        modePart_->setFixedSize(380, 440);
        layout->addWidget(modePart_);
        modePart_->hide();
        onShow = [this] { modePart_->show(); };
    }

private:
    QWidget* modePart_;
};

QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A shown top-level window standing for an owner, of that size at the centre of the screen.
std::unique_ptr<QWidget> CentredOwner(QSize size) {
    auto owner = std::make_unique<QWidget>();
    QRect geometry({}, size);
    geometry.moveCenter(Available().center());
    owner->setGeometry(geometry);
    owner->show();
    return owner;
}

void ExpectCentredOn(const QWidget& form, const QRect& owner) {
    const QPoint offset = form.frameGeometry().center() - owner.center();
    EXPECT_LE(std::abs(offset.x()), 2)
        << "form " << form.frameGeometry().x() << "," << form.frameGeometry().y();
    EXPECT_LE(std::abs(offset.y()), 2)
        << "form " << form.frameGeometry().x() << "," << form.frameGeometry().y();
    EXPECT_TRUE(Available().contains(form.frameGeometry()));
}

using MakeForm = std::function<std::unique_ptr<Form>(QWidget* owner)>;

template <class F>
MakeForm Maker() {
    return [](QWidget* owner) { return std::make_unique<F>(owner); };
}

}  // namespace

TEST(FormPlacement, CentresOnTheOwnerAtTheSizeTheFormIsShownAt) {
    const struct Kind {
        const char* name;
        MakeForm make;
        int shownHeight;  // at least
    } kinds[] = {
        {"an explicit size", Maker<SizedForm>(), 180},
        {"sized by its layout", Maker<LaidOutForm>(), 100},
        {"laid out by its show hook", Maker<ModeForm>(), 440},
    };
    const struct Owner {
        const char* name;
        QSize size;
    } owners[] = {{"a small owner", {240, 140}}, {"a large owner", {760, 560}}};
    for (const Kind& kind : kinds) {
        for (const Owner& o : owners) {
            SCOPED_TRACE(std::string(kind.name) + ", " + o.name);
            const std::unique_ptr<QWidget> owner = CentredOwner(o.size);
            const std::unique_ptr<Form> form = kind.make(owner.get());
            form->SetCentreOnOwner(true);
            form->ShowModeless();
            ExpectCentredOn(*form, owner->frameGeometry());
            EXPECT_GE(form->height(), kind.shownHeight);
        }
    }
}

// A form shown again, its show hook showing a taller mode this time: it is centred at its new size.
TEST(FormPlacement, AFormShownAgainInATallerModeIsCentredAtItsNewSize) {
    const std::unique_ptr<QWidget> owner = CentredOwner({760, 560});
    Form form(owner.get());
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new Edit(&form, "NameEdit"));
    auto* tall = new QWidget(&form);
    tall->setMinimumSize(300, 440);
    layout->addWidget(tall);
    tall->hide();
    int shows = 0;
    form.onShow = [&] { tall->setVisible(++shows == 2); };
    form.SetCentreOnOwner(true);
    form.ShowModeless();
    ExpectCentredOn(form, owner->frameGeometry());
    const int shortHeight = form.height();
    form.hide();

    form.ShowModeless();
    EXPECT_GE(form.height(), std::max(440, shortHeight + 1));
    ExpectCentredOn(form, owner->frameGeometry());
    // Once the layout's requests are handled it stays where it was placed.
    const QRect placed = form.frameGeometry();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(form.frameGeometry(), placed);
}

// An owner near the screen's corner: the form is moved onto the screen; a form without an owner
// centres on the program's main window.
TEST(FormPlacement, StaysOnTheScreenAndCentresOnTheMainWindowWithoutAnOwner) {
    QWidget owner;
    owner.setGeometry(Available().right() - 150, Available().bottom() - 80, 140, 70);
    owner.show();
    ModeForm cornered(&owner);
    cornered.SetCentreOnOwner(true);
    cornered.ShowModeless();
    EXPECT_TRUE(Available().contains(cornered.frameGeometry()));
    EXPECT_EQ(cornered.frameGeometry().bottomRight(), Available().bottomRight());

    const std::unique_ptr<QWidget> main = CentredOwner({500, 400});
    main->move(main->x() - 100, main->y() - 50);
    const uint32_t handle = MessageRouter::Register(main.get(), [](uint32_t, int32_t, int32_t) { return 0; });
    MessageRouter::SetMainWindow(handle);
    LaidOutForm ownerless(nullptr);
    ownerless.SetCentreOnOwner(true);
    ownerless.ShowModeless();
    ExpectCentredOn(ownerless, main->frameGeometry());
    MessageRouter::SetMainWindow(0);
    MessageRouter::Unregister(handle);
}

// Neither border offers a minimise or maximise button; only a resizable form lets the user size it,
// and either grows with what the program shows in it.
TEST(FormPlacement, ADialogBorderKeepsTheSizeTheFormIsShownAt) {
    for (const bool resizable : {false, true}) {
        SCOPED_TRACE(resizable ? "resizable" : "dialog border");
        LaidOutForm form(nullptr);
        form.SetResizable(resizable);
        form.ShowModeless();
        const QSize shown = form.size();
        // What the window system is told: a title bar with only the buttons named (without that it
        // would choose them itself), the close box and neither minimise nor maximise.
        const Qt::WindowFlags given = form.windowHandle()->flags();
        EXPECT_TRUE(given & Qt::CustomizeWindowHint);
        EXPECT_TRUE(given & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(given & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(form.minimumSize() == form.maximumSize(), !resizable);
        form.resize(shown + QSize(60, 40));
        EXPECT_EQ(form.size(), resizable ? shown + QSize(60, 40) : shown);
        // What the program shows in the form later still fits.
        auto* more = new QWidget(&form);
        more->setMinimumHeight(shown.height() + 100);
        form.layout()->addWidget(more);
        more->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_GE(form.height(), shown.height() + 100);
        EXPECT_EQ(form.minimumSize() == form.maximumSize(), !resizable);
    }
}

// The window system may report a form with a dialog border at less than its size (a window manager
// that does not keep to a fixed size, a restore from a minimise). What the program shows in the form
// next brings it back to that size: it is never fixed at the least its layout needs, its edits
// squeezed.
TEST(FormPlacement, ADialogBorderIsNotFixedSmallerWhenTheWindowSystemReportsItSmaller) {
    for (const QLayout::SizeConstraint constraint : {QLayout::SetDefaultConstraint, QLayout::SetFixedSize}) {
        SCOPED_TRACE(constraint);
        LaidOutForm form(nullptr);
        form.layout()->setSizeConstraint(constraint);
        form.ShowModeless();
        const QSize shown = form.size();
        ASSERT_GT(shown.width(), form.layout()->totalMinimumSize().width());
        // As the window system reports it.
        form.windowHandle()->resize(shown / 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.size() != shown; }));
        form.findChild<QLabel*>()->setText("Fifth");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(form.size(), shown);
        EXPECT_EQ(form.minimumSize(), shown);
        EXPECT_EQ(form.maximumSize(), shown);
    }
}

// A laptop's 1920x1080 screen at 200%: 960x540 of the pixels the windows are measured in. A form
// designed larger than that (a list above its buttons) shows within the screen's available area,
// frame included, its list shrunk and its buttons on the screen, whichever its border; it is never
// shrunk below what its layout needs, and a form that fits keeps its design size.
TEST(FormPlacement, AFormDesignedLargerThanAScaledScreenShowsWithinIt) {
    const OffscreenScreens screens({QRect(0, 0, 1920, 1080)}, 192);
    ASSERT_TRUE(screens.Set());
    ASSERT_EQ(Available(), QRect(0, 0, 960, 540));
    const std::unique_ptr<QWidget> owner = CentredOwner({900, 500});
    const struct Case {
        const char* name;
        bool resizable;
        QSize design;
        QSize shown;  // when the form fits
    } cases[] = {
        {"a dialog border, taller than the screen", false, {680, 600}, {}},
        {"a dialog border, wider than the screen", false, {1100, 300}, {}},
        {"resizable, taller than the screen", true, {680, 600}, {}},
        {"a dialog border that fits", false, {680, 500}, {680, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form(owner.get());
        auto* layout = new QVBoxLayout(&form);
        auto* list = new QListWidget(&form);
        list->setMinimumSize(200, 100);
        layout->addWidget(list);
        auto* ok = new QPushButton("OK", &form);
        layout->addWidget(ok);
        form.SetResizable(c.resizable);
        form.SetCentreOnOwner(true);
        form.resize(c.design);
        form.ShowModeless();
        EXPECT_TRUE(Available().contains(form.frameGeometry())) << form.frameGeometry().height();
        EXPECT_TRUE(Available().contains(QRect(ok->mapToGlobal(QPoint()), ok->size())));
        EXPECT_GE(form.height(), layout->totalMinimumSize().height());
        if (c.shown.isValid()) {
            EXPECT_EQ(form.size(), c.shown);
        }
        // The window system's layout request keeps it there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(Available().contains(form.frameGeometry()));
    }
}
