/*
 * Lets the user narrow a sorted list of texts by typing a prefix and pick one of them. Prepare
 * must run before the form is shown: it copies the texts, remembers where the result goes and
 * takes the result's present value as the first filter. Each change of the text box leads to
 * Rebuild, which finds the matching run by binary search and resets the model; the rows are read
 * straight from items_ through the two bounds. Pick writes the chosen text back and closes the
 * form.
 */
#include "grid/TFilteredListForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "grid/FilteredListModel.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"

TFilteredListForm::TFilteredListForm(QWidget* owner) : Form(owner) {
    setObjectName("FilteredListForm");
    // A tool window's border, with the form's title bar.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    setFont(QFont(QStringLiteral("Tahoma")));
    SetCentreOnOwner(true);
    resize(222, 314);
    filterEdit_ = new Edit(this, "ItemFilterEdit");
    filterEdit_->setFrame(false);
    filterEdit_->setAccessibleName(QStringLiteral("Filter"));
    grid_ = new QTableView(this);
    grid_->setObjectName("ItemStringGrid");
    grid_->setAccessibleName(QStringLiteral("Values"));
    // The model gets its rows through these callbacks, so a new filter only moves the bounds and
    // copies no text. The return type is written out because a lambda would otherwise return the
    // string by value.
    model_ = new FilteredListModel(
        this, [this] { return ShownCount(); },
        [this](std::size_t row) -> const std::string& { return Shown(row); });
    grid_->setModel(model_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setShowGrid(false);
    // Tab leaves the list for the text box; the arrow keys move within it.
    grid_->setTabKeyNavigation(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterEdit_);
    layout->addWidget(grid_);
    // Both children are watched, since a key press goes to whichever of them has the focus, not to
    // the form.
    filterEdit_->installEventFilter(this);
    grid_->installEventFilter(this);
    filterEdit_->onChange = [this] {
        filter_ = filterEdit_->Text();
        Rebuild();
    };
    connect(grid_, &QTableView::doubleClicked, this, [this] { Pick(); });
    onCloseQuery = [this] { return true; };
}

// The result pointer is kept, not copied, so its string must outlive the dialog's use of it. It
// may be null: the filter then starts empty and a pick writes nothing.
void TFilteredListForm::Prepare(const std::string& caption, std::string* result,
                                const std::set<std::string>& items) {
    setWindowTitle(ToQt(caption));
    // The list is of what the caption names (an external symbol).
    if (!caption.empty()) grid_->setAccessibleName(ToQt(caption));
    // The set delivers the texts sorted and without duplicates, which the binary searches in
    // Rebuild rely on. The list is replaced before the text box is set, so a rebuild started from
    // onChange already works on the new texts.
    items_.assign(items.begin(), items.end());
    result_ = result;
    filter_ = result ? *result : std::string();
    filterEdit_->SetText(filter_);
    Rebuild();
}

// With the texts aa, ab, abc, ac and the filter ab, the first search stops at index 1 and the
// second, for ac, at index 3, so ab and abc are shown. An empty filter shows everything; a filter
// without a match gives two equal bounds and no rows.
void TFilteredListForm::Rebuild() {
    // The texts that begin with the filter are one run of the byte-ordered set.
    const auto first = std::lower_bound(items_.begin(), items_.end(), filter_);
    auto last = first;
    if (filter_.empty()) {
        last = items_.end();
    } else {
        // The end of the run is the first text not below the filter with its last byte raised by
        // one. A byte of 0xFF cannot be raised and is dropped first, so a followed by 0xFF gives
        // the bound b. If nothing remains, no text can lie beyond the run and it reaches the end
        // of the list.
        std::string bound = filter_;
        while (!bound.empty() && static_cast<unsigned char>(bound.back()) == 0xFF) bound.pop_back();
        if (bound.empty()) {
            last = items_.end();
        } else {
            bound.back() = static_cast<char>(static_cast<unsigned char>(bound.back()) + 1);
            last = std::lower_bound(first, items_.end(), bound);
        }
    }
    shownBegin_ = static_cast<std::size_t>(first - items_.begin());
    shownEnd_ = static_cast<std::size_t>(last - items_.begin());
    // The bounds are set before the reset, because the model reads them through its callbacks.
    model_->Reset();
}

// Without a current line the first shown one is taken. When no line is shown the result string
// keeps its value, yet the form still closes with mrOk.
void TFilteredListForm::Pick() {
    const QModelIndex current = grid_->currentIndex();
    const std::size_t row = current.isValid() ? static_cast<std::size_t>(current.row()) : 0;
    if (result_ && ShownCount() > 0 && row < ShownCount()) *result_ = Shown(row);
    resultCode_ = mrOk;
    SetModalResult(resultCode_);
}

// Sees the keys before the text box or the list does. Escape and Return are consumed here, Return
// even when it picks nothing, while other events go on to the base class.
bool TFilteredListForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        resultCode_ = mrCancel;
        SetModalResult(resultCode_);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The keyboard's double click: the list's current line is picked, from the list, or
            // from the text box once a line of the list is current.
            if (watched == grid_ || grid_->currentIndex().isValid()) Pick();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
