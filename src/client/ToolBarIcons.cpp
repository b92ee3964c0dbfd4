#include "client/ToolBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "toolkit/DrawnIcon.h"

// Every picture is drawn on a 16 x 16 grid, lines on the pixels' centres.
namespace {

// An arrow from `from` to `to`, its head at `to`.
void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF along = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF across(-along.y(), along.x());
    const QPointF back = to - along * 3.5;
    p.drawLine(to, back + across * 3);
    p.drawLine(to, back - across * 3);
}

// A cross in the square from corner to corner.
void Cross(QPainter& p, QPointF topLeft, double size) {
    p.drawLine(topLeft, topLeft + QPointF(size, size));
    p.drawLine(topLeft + QPointF(size, 0), topLeft + QPointF(0, size));
}

// A funnel, full size or shrunk to the upper left to leave room for a cross.
void Funnel(QPainter& p, double scale) {
    const QPolygonF funnel{{1.5, 1.5}, {14.5, 1.5}, {9.5, 8}, {9.5, 14.5}, {6.5, 12.5}, {6.5, 8}};
    QPolygonF shrunk;
    for (const QPointF& point : funnel) shrunk << point * scale;
    p.drawPolygon(shrunk);
}

// A circle's outline.
void Ring(QPainter& p, QPointF centre, double radius) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// A window's frame with its title bar.
void Window(QPainter& p, const QRectF& frame) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    p.restore();
    p.drawRect(QRectF(frame.topLeft(), QSizeF(frame.width(), 2)));
}

// Three columns of a grid.
void Columns(QPainter& p) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(5.8, 1.5), QPointF(5.8, 14.5));
    p.drawLine(QPointF(10.2, 1.5), QPointF(10.2, 14.5));
    p.restore();
    p.drawRect(QRectF(1.5, 1.5, 13, 2.5));
}

// Bars of a sorted list, growing down or shrinking, on the right of the grid.
void SortBars(QPainter& p, bool growing) {
    for (int i = 0; i < 3; ++i) {
        const double length = growing ? 2.5 + 2.5 * i : 7.5 - 2.5 * i;
        p.drawLine(QPointF(8.5, 3.5 + 4.5 * i), QPointF(8.5 + length, 3.5 + 4.5 * i));
    }
}

}  // namespace

QIcon ToolBarIcons::Login() {
    // An arrow going in through a door.
    return DrawnIcon::Make("", [](QPainter& p) {
        p.drawPolyline(QPolygonF{{9, 1.5}, {14.5, 1.5}, {14.5, 14.5}, {9, 14.5}});
        Arrow(p, {1.5, 8}, {11, 8});
    });
}

QIcon ToolBarIcons::SortAscending() {
    return DrawnIcon::Make("view-sort-ascending", [](QPainter& p) {
        Arrow(p, {4, 14.5}, {4, 1.5});
        SortBars(p, true);
    });
}

QIcon ToolBarIcons::SortDescending() {
    return DrawnIcon::Make("view-sort-descending", [](QPainter& p) {
        Arrow(p, {4, 1.5}, {4, 14.5});
        SortBars(p, false);
    });
}

QIcon ToolBarIcons::RemoveSort() {
    // The sorted list's bars, crossed out.
    return DrawnIcon::Make("", [](QPainter& p) {
        p.translate(-7, 0);
        SortBars(p, true);
        p.translate(7, 0);
        Cross(p, {9, 8.5}, 6);
    });
}

QIcon ToolBarIcons::Filter() {
    return DrawnIcon::Make("", [](QPainter& p) { Funnel(p, 1.0); });
}

QIcon ToolBarIcons::RemoveFilter() {
    // The funnel, and a cross: the filter taken off.
    return DrawnIcon::Make("", [](QPainter& p) {
        Funnel(p, 0.75);
        Cross(p, {9.5, 9.5}, 5);
    });
}

QIcon ToolBarIcons::HideColumns() {
    // The grid's columns, struck through.
    return DrawnIcon::Make("", [](QPainter& p) {
        Columns(p);
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 5));
    });
}

QIcon ToolBarIcons::HideOneColumn() {
    // The grid's columns, the middle one crossed out.
    return DrawnIcon::Make("", [](QPainter& p) {
        Columns(p);
        p.drawLine(QPointF(7, 5.5), QPointF(9, 13.5));
        p.drawLine(QPointF(9, 5.5), QPointF(7, 13.5));
    });
}

QIcon ToolBarIcons::Printer() {
    // A sheet going in at the top, the body with its light, the printed sheet coming out in front.
    QIcon drawn;
    for (const int size : {16, 24, 32}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(size / 16.0, size / 16.0);
        painter.setPen(QPen(QColor(40, 40, 40), 1.0 * 16 / size));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4.5, 1.5, 7, 5));
        painter.setBrush(QColor(150, 150, 150));
        painter.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);
        painter.setBrush(QColor(0, 170, 0));
        painter.setPen(Qt::NoPen);
        painter.drawRect(QRectF(11.5, 7, 1.5, 1.5));
        painter.setPen(QPen(QColor(40, 40, 40), 1.0 * 16 / size));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3.5, 9.5, 9, 5));
        painter.drawLine(QPointF(5, 11.5), QPointF(11, 11.5));
        painter.drawLine(QPointF(5, 13), QPointF(9, 13));
        painter.end();
        drawn.addPixmap(picture);
    }
    return QIcon::fromTheme(QStringLiteral("document-print"), drawn);
}

QIcon ToolBarIcons::Search() {
    // A magnifying glass.
    return DrawnIcon::Make("edit-find", [](QPainter& p) {
        Ring(p, {6.5, 6.5}, 5);
        QPen handle = p.pen();
        handle.setWidthF(handle.widthF() * 2);
        p.setPen(handle);
        p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    });
}

QIcon ToolBarIcons::Cascade() {
    // Three windows staggered down to the right; of the two behind, what the one in front leaves.
    return DrawnIcon::Make("window-cascade", [](QPainter& p) {
        const double step = 3.0;
        const QSizeF size(9.5, 8);
        for (int i = 0; i < 2; ++i) {
            const QPointF corner(1 + step * i, 1 + step * i);
            p.drawRect(QRectF(corner, QSizeF(size.width(), 2.5)));
            p.drawLine(corner, corner + QPointF(0, size.height()));
            p.drawLine(corner + QPointF(size.width(), 0), corner + QPointF(size.width(), step));
        }
        Window(p, QRectF(QPointF(1 + step * 2, 1 + step * 2), size));
    });
}

QIcon ToolBarIcons::Tile(bool sideBySide) {
    return DrawnIcon::Make(sideBySide ? "view-split-left-right" : "view-split-top-bottom",
                           [sideBySide](QPainter& p) {
                               if (sideBySide) {
                                   Window(p, QRectF(1.5, 2.5, 5.5, 11));
                                   Window(p, QRectF(9, 2.5, 5.5, 11));
                               } else {
                                   Window(p, QRectF(1.5, 1.5, 13, 5.5));
                                   Window(p, QRectF(1.5, 9, 13, 5.5));
                               }
                           });
}

QIcon ToolBarIcons::CommunicationStatus() {
    // What goes out and what comes in.
    return DrawnIcon::Make("network-transmit-receive", [](QPainter& p) {
        Arrow(p, {5, 14.5}, {5, 1.5});
        Arrow(p, {11, 1.5}, {11, 14.5});
    });
}

QIcon ToolBarIcons::CommandHistory() {
    // A clock: the commands of the session as they went.
    return DrawnIcon::Make("document-open-recent", [](QPainter& p) {
        Ring(p, {8, 8}, 6.5);
        p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
        p.drawLine(QPointF(8, 8), QPointF(11.5, 10));
    });
}
