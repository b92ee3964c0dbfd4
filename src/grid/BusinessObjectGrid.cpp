/*
 * Shows a table whose texts, painting and reactions come from its owner through callbacks. Grid
 * coordinates count the title row and the row-number column as 0, while Qt's model starts at the
 * first data cell, so indexes shift by one wherever the two meet. The model supplies counts and
 * texts; the delegate and both headers send their painting to PaintCell. Column widths are kept in
 * widths_ and copied to the header, whose resize signal writes them back. Mouse events from the
 * three viewports are turned into the grid's own coordinates before they are reported.
 */
#include "grid/BusinessObjectGrid.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "toolkit/QtCanvas.h"
#include "toolkit/QtPaint.h"
#include "toolkit/QtText.h"

// The model only reports the grid's counts and asks the grid for texts.
class BusinessObjectGrid::Model : public QAbstractTableModel {
public:
    // The grid is also the parent object, so Qt deletes the model together with it.
    explicit Model(BusinessObjectGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override {
        // The grid's count includes the title row: a count of 5 is 4 model rows. A valid parent
        // gives 0 because a table's cells have no children.
        return parent.isValid() ? 0 : grid_->rowCount_ - 1;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : grid_->colCount_ - 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // Model cell (0, 0) is grid cell (1, 1); row and column 0 are served by headerData.
        return ToQt(grid_->CellText(index.column() + 1, index.row() + 1));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return orientation == Qt::Horizontal ? ToQt(grid_->CellText(section + 1, 0))
                                             : ToQt(grid_->CellText(0, section + 1));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Qt needs each structural change announced before it and confirmed after it. These wrappers
    // open the protected calls to the grid, which changes its own count between the two halves.
    void InsertRows(int first, int last) { beginInsertRows({}, first, last); }
    void RemoveRows(int first, int last) { beginRemoveRows({}, first, last); }
    void InsertColumns(int first, int last) { beginInsertColumns({}, first, last); }
    void RemoveColumns(int first, int last) { beginRemoveColumns({}, first, last); }
    void RowsInserted() { endInsertRows(); }
    void RowsRemoved() { endRemoveRows(); }
    void ColumnsInserted() { endInsertColumns(); }
    void ColumnsRemoved() { endRemoveColumns(); }

private:
    BusinessObjectGrid* grid_;
};

// Paints every data cell through the grid; edits nothing.
class BusinessObjectGrid::Delegate : public QAbstractItemDelegate {
public:
    explicit Delegate(BusinessObjectGrid* grid) : QAbstractItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Just the rectangle is taken from the option; its selection and focus state is not passed
        // on, so onDrawCell has to know the current cell by itself.
        grid_->PaintCell(*painter, index.column() + 1, index.row() + 1, option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return QSize(grid_->ColWidth(index.column() + 1), grid_->rowHeight_);
    }

private:
    BusinessObjectGrid* grid_;
};

// The title row (horizontal) or the row-number column (vertical), painted through the grid.
class BusinessObjectGrid::Header : public QHeaderView {
public:
    Header(Qt::Orientation orientation, BusinessObjectGrid* grid)
        : QHeaderView(orientation, grid), grid_(grid) {
        // Without this the style's own minimum would widen narrow columns and raise low rows.
        setMinimumSectionSize(1);
        setDefaultSectionSize(orientation == Qt::Horizontal ? kDefaultColWidth : grid->rowHeight_);
        setHighlightSections(false);
        setSectionsClickable(false);
        if (orientation == Qt::Horizontal) {
            setSectionResizeMode(QHeaderView::Interactive);
            setSectionsMovable(true);
        } else {
            setSectionResizeMode(QHeaderView::Fixed);
        }
    }

    // The view asks for this hint when it lays out its headers. It is how the width of column 0
    // and the height of the title row reach the screen, as neither is a section that could be
    // resized.
    QSize sizeHint() const override {
        return orientation() == Qt::Horizontal ? QSize(kDefaultColWidth, grid_->rowHeight_)
                                               : QSize(grid_->ColWidth(0), grid_->rowHeight_);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // A header has its own viewport and paint event, so it prepares for painting just as the
        // cells' paintEvent does.
        grid_->BeginPaint();
        QHeaderView::paintEvent(event);
    }
    // The section number becomes a column in the title row or a row in the number column. The base
    // class is not called, so none of the style's header look is drawn.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (orientation() == Qt::Horizontal)
            grid_->PaintCell(*painter, logicalIndex + 1, 0, rect);
        else
            grid_->PaintCell(*painter, 0, logicalIndex + 1, rect);
        // The fixed cells' lines, right and bottom.
        painter->save();
        painter->setPen(ToQColor(ColorValue::System(16)));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    BusinessObjectGrid* grid_;
};

namespace {

// Sets the flag for its lifetime, restoring what it found.
class Quiet {
public:
    // The old value is kept so that a nested use does not switch the callbacks on again while an
    // outer one is still at work.
    explicit Quiet(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Quiet() { flag_ = old_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& flag_;
    bool old_;
};

}  // namespace

// The widths start with two entries, one for the row-number column and one for the first data
// column. The quiet flag covers the whole set-up, in which the first cell becomes current.
BusinessObjectGrid::BusinessObjectGrid(QWidget* parent) : QTableView(parent), widths_(2, kDefaultColWidth) {
    Quiet quiet(quiet_);
    model_ = new Model(this);
    top_ = new Header(Qt::Horizontal, this);
    left_ = new Header(Qt::Vertical, this);
    setHorizontalHeader(top_);
    setVerticalHeader(left_);
    // Sizing to contents would read every row.
    disconnect(top_, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    disconnect(left_, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    setModel(model_);
    setItemDelegate(new Delegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setTabKeyNavigation(false);
    connect(top_, &QHeaderView::sectionMoved, this, &BusinessObjectGrid::SectionMoved);
    connect(top_, &QHeaderView::sectionResized, this, &BusinessObjectGrid::SectionResized);
    SetGridFont(font_);
    ApplyWidth(1);
    setCurrentIndex(model_->index(0, 0));
    WatchMouse();
}

BusinessObjectGrid::~BusinessObjectGrid() = default;

// At least the title row always remains. The quiet flag is set because removing rows may move Qt's
// current cell, which is not to be reported as a selection.
void BusinessObjectGrid::SetRowCount(int count) {
    count = std::max(count, 1);
    if (count == rowCount_) return;
    Quiet quiet(quiet_);
    if (count > rowCount_) {
        // Going from 3 to 5 grid rows adds model rows 2 and 3. The range is worked out from the
        // old count, which may change only after the announcement.
        model_->InsertRows(rowCount_ - 1, count - 2);
        rowCount_ = count;
        model_->RowsInserted();
    } else {
        // Going from 5 to 3 grid rows removes model rows 2 and 3, the reverse of the insertion
        // above.
        model_->RemoveRows(count - 1, rowCount_ - 2);
        rowCount_ = count;
        model_->RowsRemoved();
    }
    ReportMouseAgain();
}

void BusinessObjectGrid::SetColCount(int count) {
    count = std::max(count, 1);
    if (count == colCount_) return;
    Quiet quiet(quiet_);
    // The list of widths grows but is not cut when columns go, so a column that comes back has its
    // former width.
    if (static_cast<int>(widths_.size()) < count)
        widths_.resize(static_cast<std::size_t>(count), kDefaultColWidth);
    if (count > colCount_) {
        const int old = colCount_;
        model_->InsertColumns(colCount_ - 1, count - 2);
        colCount_ = count;
        model_->ColumnsInserted();
        // The new sections appear at the header's default size; their remembered widths are
        // applied once the model has confirmed them.
        for (int c = old; c < count; ++c) ApplyWidth(c);
    } else {
        model_->RemoveColumns(count - 1, colCount_ - 2);
        colCount_ = count;
        model_->ColumnsRemoved();
    }
    ReportMouseAgain();
}

int BusinessObjectGrid::Col() const {
    const QModelIndex index = currentIndex();
    // With no current cell the first data column is given, so a caller never receives the number
    // column. Row does the same.
    return index.isValid() ? index.column() + 1 : 1;
}

int BusinessObjectGrid::Row() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 1;
}

void BusinessObjectGrid::SelectCell(int col, int row) {
    // A position outside the data cells is ignored, the title row and number column included. A
    // valid one goes through currentChanged, which reports it if the current cell really changes.
    if (col < 1 || col >= colCount_ || row < 1 || row >= rowCount_) return;
    const QModelIndex index = model_->index(row - 1, col - 1);
    setCurrentIndex(index);
    scrollTo(index);
}

void BusinessObjectGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The base class has already updated the view; just the report to the owner is held back while
    // the grid changes its own structure.
    if (quiet_ || !current.isValid()) return;
    if (onSelectCell) onSelectCell(current.column() + 1, current.row() + 1);
}

int BusinessObjectGrid::ColWidth(int col) const {
    // A column with no recorded width is answered with the default instead of reading past the
    // list.
    if (col < 0 || col >= static_cast<int>(widths_.size())) return kDefaultColWidth;
    return widths_[static_cast<std::size_t>(col)];
}

// A width can be set before its column exists: it is recorded here, with defaults filling any gap,
// and SetColCount applies it when the column appears.
void BusinessObjectGrid::SetColWidth(int col, int width) {
    if (col < 0) return;
    if (col >= static_cast<int>(widths_.size()))
        widths_.resize(static_cast<std::size_t>(col) + 1, kDefaultColWidth);
    widths_[static_cast<std::size_t>(col)] = width;
    ApplyWidth(col);
}

// Takes one width out and puts it in at its new place, so those between shift by one. With widths
// 20, 50, 60, 70, moving 1 to 3 gives 20, 60, 70, 50.
void BusinessObjectGrid::MoveColWidth(int from, int to) {
    const int count = static_cast<int>(widths_.size());
    if (from == to || from < 0 || to < 0 || from >= count || to >= count) return;
    const int width = widths_[static_cast<std::size_t>(from)];
    widths_.erase(widths_.begin() + from);
    widths_.insert(widths_.begin() + to, width);
    // Columns outside the moved span keep their widths and need no resize.
    for (int c = std::min(from, to); c <= std::max(from, to); ++c) ApplyWidth(c);
}

void BusinessObjectGrid::ApplyWidth(int col) {
    // The number column is the vertical header itself, so a new layout is requested, which reads
    // its size hint again.
    if (col == 0) {
        updateGeometries();
        return;
    }
    // A width beyond the present columns stays recorded without touching the header.
    if (col < colCount_) top_->resizeSection(col - 1, widths_[static_cast<std::size_t>(col)]);
}

// Takes up a width dragged by the user. It also runs when ApplyWidth resizes a section, but it
// merely stores the number and so starts no further resize.
void BusinessObjectGrid::SectionResized(int logical, int, int newSize) {
    const std::size_t col = static_cast<std::size_t>(logical) + 1;
    if (col < widths_.size()) widths_[col] = newSize;
}

void BusinessObjectGrid::SectionMoved(int, int oldVisual, int newVisual) {
    {
        // Display columns stay model columns: the view moves its column order instead.
        const QSignalBlocker blocker(top_);
        // Undoes the header's own move. Its signals are blocked, as the reverse move would
        // otherwise call this method again. Dragging the first section to third place is moved
        // back from 2 to 0 and reported as column 1 to 3.
        top_->moveSection(newVisual, oldVisual);
    }
    const int from = oldVisual + 1;
    const int to = newVisual + 1;
    MoveColWidth(from, to);
    // The widths are already in their new order when the owner hears of the move and rearranges
    // its columns.
    if (onColumnMoved) onColumnMoved(from, to);
    Invalidate();
}

void BusinessObjectGrid::SetDefaultRowHeight(int height) {
    // Zero or a negative height becomes 1. The title row takes its height from rowHeight_ through
    // the size hint, which is why the layout is redone after the rows are resized.
    rowHeight_ = std::max(height, 1);
    left_->setDefaultSectionSize(rowHeight_);
    updateGeometries();
    Invalidate();
}

void BusinessObjectGrid::SetGridFont(const FontSpec& font) {
    // This copy is what PaintCell and TextWidth work with; setFont tells Qt's own widget code the
    // same font.
    font_ = font;
    setFont(ToQFont(font));
    Invalidate();
}

int BusinessObjectGrid::TextWidth(const std::string& text) const {
    return QFontMetrics(ToQFont(font_)).horizontalAdvance(ToQt(text));
}

// The rectangle is relative to the viewport that shows the cell: the table's for data, a header's
// for titles and row numbers. The corner cell and negative positions match no branch and give an
// empty rectangle at 0, 0.
CanvasRect BusinessObjectGrid::CellRect(int col, int row) const {
    QRect r;
    if (col > 0 && row > 0) {
        r = visualRect(model_->index(row - 1, col - 1));
    } else if (row == 0 && col > 0) {
        r = QRect(top_->sectionViewportPosition(col - 1), 0, top_->sectionSize(col - 1), top_->height());
    } else if (col == 0 && row > 0) {
        r = QRect(0, left_->sectionViewportPosition(row - 1), left_->width(), left_->sectionSize(row - 1));
    }
    // The right and bottom edges lie one past the last pixel: left 10 and width 5 give 15, where
    // QRect::right() would give 14.
    return CanvasRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void BusinessObjectGrid::Invalidate() {
    // New contents may lie under a mouse that has not moved, so its position is reported once more
    // along with the repaint.
    ReportMouseAgain();
    viewport()->update();
    top_->viewport()->update();
    left_->viewport()->update();
}

void BusinessObjectGrid::paintEvent(QPaintEvent* event) {
    BeginPaint();
    QTableView::paintEvent(event);
}

// Common painting path of data cells, titles and row numbers. The background is filled first, so a
// cell stays blank when no onDrawCell is set or it draws nothing. Saving and restoring keep the
// owner's pen, font and clipping from leaking into the next cell, since Qt paints many cells with
// one painter.
void BusinessObjectGrid::PaintCell(QPainter& painter, int col, int row, const QRect& r) {
    painter.save();
    QtCanvas canvas(painter, font_);
    const CanvasRect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    canvas.SetBrushColor(row == 0 || col == 0 ? clBtnFace : clWindow);
    canvas.FillRect(rect);
    if (onDrawCell) onDrawCell(col, row, rect, canvas);
    painter.restore();
}

// ---- The mouse.

void BusinessObjectGrid::WatchMouse() {
    setVerticalScrollMode(ScrollPerItem);  // a line is a row
    setMouseTracking(true);
    // Qt delivers mouse events to these three viewports and not to the grid, hence a filter on
    // each. Tracking is needed for moves without a pressed button.
    for (QWidget* area : {viewport(), top_->viewport(), left_->viewport()}) {
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const uint32_t message = bar == verticalScrollBar() ? kVScroll : kHScroll;
        // This signal follows actions such as the arrows, page steps and dragging, and also
        // ScrollLine. A position set directly by code changes the value without it, so the owner
        // is not told of a scroll message then.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, message] {
            if (onScrollMessage) onScrollMessage(message);
        });
        // Other cells come under a resting mouse, whatever scrolled them.
        connect(bar, &QAbstractSlider::valueChanged, this, [this] { ReportMouseAgain(); });
    }
}

// Repeats the last mouse position later, from the event loop, because callers may still be in the
// middle of a change. Several requests before that run make one report.
void BusinessObjectGrid::ReportMouseAgain() {
    if (!mouseAt_ || mouseAgainPosted_) return;
    mouseAgainPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mouseAgainPosted_ = false;
            // The mouse may have left between the request and this call, so the position is tested
            // again. Clearing the flag first lets the callback itself ask for another report.
            if (mouseAt_ && onMouseMove) onMouseMove(mouseShift_, mouseAt_->x(), mouseAt_->y());
        },
        Qt::QueuedConnection);
}

int BusinessObjectGrid::ShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= kShift;
    if (modifiers & Qt::AltModifier) shift |= kAlt;
    if (modifiers & Qt::ControlModifier) shift |= kCtrl;
    return shift;
}

namespace {

int ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return BusinessObjectGrid::kLeftButton;
        case Qt::RightButton:
            return BusinessObjectGrid::kRightButton;
        default:
            // Any button other than left and right, side buttons too, is reported as the middle
            // one.
            return BusinessObjectGrid::kMiddleButton;
    }
}

}  // namespace

// Takes a point in the grid's own coordinates, as the mouse callbacks report it. Column and row
// are found separately, and both stay -1 unless each is found, so a caller never sees half a cell.
void BusinessObjectGrid::MouseToCell(int x, int y, int& col, int& row) const {
    col = -1;
    row = -1;
    const QPoint at(x, y);
    const QRect cells = viewport()->geometry();
    const QRect titles = top_->geometry();
    const QRect numbers = left_->geometry();
    int c = -1;
    int r = -1;
    if (x >= numbers.left() && x <= numbers.right()) {
        c = 0;
    } else if (x >= cells.left() && x <= cells.right()) {
        // The header counts from the left edge of the cells: with that edge at 40, x = 130 asks
        // for position 90. A place past the last column gives -1.
        const int logical = top_->logicalIndexAt(x - cells.left());
        if (logical >= 0) c = logical + 1;
    }
    if (y >= titles.top() && y <= titles.bottom()) {
        r = 0;
    } else if (y >= cells.top() && y <= cells.bottom()) {
        const int logical = left_->logicalIndexAt(y - cells.top());
        if (logical >= 0) r = logical + 1;
    }
    if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_ || !rect().contains(at)) return;
    col = c;
    row = r;
}

// The counterpart of MouseToCell, in the same coordinates. Section positions follow the scrolling,
// so a cell scrolled out of view gives a point outside the visible cells.
QPoint BusinessObjectGrid::CellCentre(int col, int row) const {
    const QRect cells = viewport()->geometry();
    const int x =
        col == 0 ? left_->geometry().center().x()
                 : cells.left() + top_->sectionViewportPosition(col - 1) + top_->sectionSize(col - 1) / 2;
    const int y =
        row == 0 ? top_->geometry().center().y()
                 : cells.top() + left_->sectionViewportPosition(row - 1) + left_->sectionSize(row - 1) / 2;
    return QPoint(x, y);
}

void BusinessObjectGrid::ScrollLine(bool down) {
    // Triggering the action, instead of setting the value, also sends onScrollMessage as a click
    // on the arrow would.
    verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                            : QAbstractSlider::SliderSingleStepSub);
}

int BusinessObjectGrid::TopRow() const {
    const int logical = left_->logicalIndexAt(0);
    // With no rows there is no section at the top, and the first data row is given.
    return logical < 0 ? 1 : logical + 1;
}

// Splits a hint at its first bar: "Price|Last traded price" shows "Price" as the tool tip and the
// rest in the status bar. Without a bar the whole text serves as both.
void BusinessObjectGrid::SetHint(const std::string& hint) {
    // The method may be called at each mouse move; an unchanged hint ends here without touching
    // the tips.
    if (hint == hint_) return;
    hint_ = hint;
    const size_t bar = hint.find('|');
    const QString shortHint = ToQt(hint.substr(0, bar));
    const QString longHint = ToQt(bar == std::string::npos ? hint : hint.substr(bar + 1));
    setToolTip(shortHint);
    // An empty tip does not take down one already on the screen, so it is hidden directly.
    if (shortHint.isEmpty()) QToolTip::hideText();
    if (longHint == statusTip()) return;
    setStatusTip(longHint);
    // The main window's status bar follows the hint while the mouse stays over the grid.
    QStatusTipEvent tip(longHint);
    QCoreApplication::sendEvent(this, &tip);
}

void BusinessObjectGrid::mousePressEvent(QMouseEvent* event) {
    // Only the left button moves the current cell; the window decides for the others.
    if (event->button() == Qt::LeftButton)
        QTableView::mousePressEvent(event);
    else
        event->accept();
    // The report comes after Qt's handling, so on a left press the current cell has already moved
    // when the owner is called.
    if (!onMouseDown) return;
    // The event's position is relative to the cells' viewport; the mapping adds the headers' width
    // and height, as MouseToCell expects.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    onMouseDown(ButtonOf(event->button()), ShiftState(event->modifiers()), at.x(), at.y());
}

void BusinessObjectGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class is left out, so Qt's own double-click signals are not sent and onDblClick is
    // the sole reaction.
    event->accept();
    if (!onDblClick) return;
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    onDblClick(at.x(), at.y());
}

void BusinessObjectGrid::wheelEvent(QWheelEvent* event) {
    const int angle = event->angleDelta().y();
    // A purely sideways movement is left to Qt and does not touch the collected angle.
    if (angle == 0) {
        QTableView::wheelEvent(event);
        return;
    }
    event->accept();
    // One step per notch of 120; smaller deltas add up to notches.
    wheelAngle_ += angle;
    // Three deltas of -50 collect to -150: one step down is made and -30 stays for the next event.
    // A large delta makes several steps at once.
    while (wheelAngle_ <= -120 || wheelAngle_ >= 120) {
        const bool down = wheelAngle_ < 0;
        wheelAngle_ += down ? 120 : -120;
        if (onMouseWheel)
            onMouseWheel(down);
        else
            ScrollLine(down);
    }
}

bool BusinessObjectGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* area = qobject_cast<QWidget*>(watched);
    if (!area) return QTableView::eventFilter(watched, event);
    // Presses, double clicks and wheel turns on the cells reach the grid's own event methods.
    // Handling them here as well would report them twice, so those cases act for the headers
    // alone.
    const bool header = area != viewport();
    switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is remembered in the grid's coordinates, together with the shift state,
            // so that ReportMouseAgain can repeat it.
            mouseAt_ = area->mapTo(this, mouse->position().toPoint());
            mouseShift_ = ShiftState(mouse->modifiers());
            if (onMouseMove) onMouseMove(mouseShift_, mouseAt_->x(), mouseAt_->y());
            break;
        }
        case QEvent::Enter: {
            // Also where the mouse comes back without moving, as when a modal window closes: the
            // grid's status tip, shown again, may be of a cell no longer there.
            auto* enter = static_cast<QEnterEvent*>(event);
            mouseAt_ = area->mapTo(this, enter->position().toPoint());
            mouseShift_ = ShiftState(QGuiApplication::keyboardModifiers());
            if (onMouseMove) onMouseMove(mouseShift_, mouseAt_->x(), mouseAt_->y());
            break;
        }
        case QEvent::Leave:
            // Without a position the queued repeats do nothing until the mouse enters again.
            mouseAt_.reset();
            break;
        case QEvent::MouseButtonPress:
            if (header) {
                // The headers select nothing; the press is reported as on the cells.
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint at = area->mapTo(this, mouse->position().toPoint());
                if (onMouseDown)
                    onMouseDown(ButtonOf(mouse->button()), ShiftState(mouse->modifiers()), at.x(), at.y());
            }
            // The press still goes on to the header, which needs it to start dragging a column or
            // its edge.
            break;
        case QEvent::MouseButtonDblClick:
            if (header) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint at = area->mapTo(this, mouse->position().toPoint());
                if (onDblClick) onDblClick(at.x(), at.y());
                // Returning true ends the event, so the header does not act on the double click as
                // well.
                return true;
            }
            break;
        case QEvent::Wheel:
            if (header) {
                // Turning the wheel over a header scrolls the rows through the same notch counting
                // as over the cells.
                wheelEvent(static_cast<QWheelEvent*>(event));
                return true;
            }
            break;
        // Shows the grid's current short hint over any of the three areas. Ending the event here
        // keeps Qt from looking up tips of its own for the item or section.
        case QEvent::ToolTip: {
            const QString shortHint = toolTip();
            auto* help = static_cast<QHelpEvent*>(event);
            if (shortHint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), shortHint, area);
            return true;
        }
        default:
            break;
    }
    // Moves, entering and leaving, and the other events not ended above continue to Qt, which
    // needs them for its own handling.
    return QTableView::eventFilter(watched, event);
}
