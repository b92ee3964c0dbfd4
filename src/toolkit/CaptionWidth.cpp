#include "toolkit/CaptionWidth.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

int CaptionWidth(const QString& caption, const QScreen* screen) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar =
        std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 2 * metrics.lineSpacing());
    const int width = metrics.horizontalAdvance(caption) + 5 * bar;
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

void WidenForCaption(QDialog& box) {
    const int width = CaptionWidth(box.windowTitle(), box.screen());
    // The boxes size themselves from their layouts (a message box sets a fixed size when shown),
    // so the width goes into the layout: a spacer as wide as the need less the layout's margins.
    box.minimumSizeHint();  // an input dialog builds its layout on demand
    QLayout* layout = box.layout();
    if (!layout) {
        box.setMinimumWidth(std::max(box.minimumWidth(), width));
        return;
    }
    const QMargins margins = layout->contentsMargins();
    auto* spacer = new QSpacerItem(std::max(width - margins.left() - margins.right(), 0), 0,
                                   QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(spacer);
}
