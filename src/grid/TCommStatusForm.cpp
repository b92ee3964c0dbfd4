/*
 * Shows a snapshot of a message log in a list and lets the user copy it, save it or empty the log.
 * The constructor copies the log into shown_, which feeds the list model, the clipboard and the
 * file, while log_ refers to the caller's log and is touched again only to clear it. JoinTexts
 * supplies the text for both copying and saving. The rows appear when FormShow gives the model its
 * count.
 */
#include "grid/TCommStatusForm.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "core/LogHeader.h"
#include "core/PathText.h"
#include "core/ReplacedFile.h"
#include "core/Utf8.h"
#include "grid/CommLogModel.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/FileDialogSpec.h"
#include "toolkit/UiHost.h"

namespace {

// The list sizes every row alike, from one row's size; that row is made as wide as the longest
// lines, so the horizontal scroll bar reaches the end of the widest line as the memo's did.
class WidestLineDelegate : public QStyledItemDelegate {
public:
    WidestLineDelegate(const CommLogModel& lines, QObject* parent)
        : QStyledItemDelegate(parent), lines_(lines) {}

    // The base class gives the height and a first width, which is then raised to the widest of the
    // rows named by LongestRows. With a first width of 80 and long rows of 210 and 240, the result
    // is 240; with no such rows it stays 80.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        for (int row : lines_.LongestRows())
            size.setWidth(
                std::max(size.width(), QStyledItemDelegate::sizeHint(option, lines_.index(row)).width()));
        return size;
    }

private:
    const CommLogModel& lines_;
};

}  // namespace

TCommStatusForm::TCommStatusForm(QWidget* owner, GUIErrorDetailsVector& log)
    : Form(owner), log_(log), shown_(log) {
    setObjectName("CommStatusForm");
    setWindowTitle(QStringLiteral("Communication Status Details"));
    SetCentreOnOwner(true);
    SetResizable(true);
    resize(444, 304);
    lines_ = new CommLogModel(shown_, this);
    statusList_ = new QListView(this);
    statusList_->setObjectName("StatusMemo");
    statusList_->setAccessibleName(QStringLiteral("Communication log"));
    // With uniform sizes the view takes one row's size for all, so the delegate's single answer
    // has to cover the widest line.
    statusList_->setUniformItemSizes(true);
    // A view does not take ownership of its delegate, so the list is passed as its parent and
    // destroys it.
    statusList_->setItemDelegate(new WidestLineDelegate(*lines_, statusList_));
    statusList_->setModel(lines_);
    statusList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    statusList_->setTextElideMode(Qt::ElideNone);
    statusList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    statusList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* copy = new QPushButton(QStringLiteral("C&opy to Clipboard"), this);
    copy->setObjectName("CopyToClipboardButton");
    auto* save = new QPushButton(QStringLiteral("&Save to File..."), this);
    save->setObjectName("SaveToFileButton");
    auto* clear = new QPushButton(QStringLiteral("Clear and E&xit"), this);
    clear->setObjectName("ClearExitButton");
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName("CancelButton");
    connect(copy, &QPushButton::clicked, this, [this] { CopyToClipboardButtonClick(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveToFileButtonClick(); });
    // This button is not bound to a result as Cancel is: its handler sets mrOk itself once the log
    // is emptied.
    connect(clear, &QPushButton::clicked, this, [this] { ClearExitButtonClick(); });
    BindButton(cancel, mrCancel);
    SetDefaultButton(clear);
    SetCancelButton(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusList_, 1);
    layout->addLayout(buttons);
    onShow = [this] { FormShow(); };
}

std::string TCommStatusForm::JoinTexts(const GUIErrorDetailsVector& log) {
    // The first pass adds up the length, so that the appends need no further allocation. The texts
    // "ab" and "cde" need 1 + 5 = 6 characters and give "ab", a line feed and "cde". The test for
    // an empty log keeps the unsigned size() - 1 from wrapping round.
    std::size_t size = log.empty() ? 0 : log.size() - 1;
    for (const GUIErrorDetails& entry : log) size += std::strlen(entry.GetText());
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (i) text += '\n';
        text += log[i].GetText();
    }
    return text;
}

void TCommStatusForm::FormShow() {
    setMinimumSize(size());
    // The rows have to be in the model before the list can scroll to the last of them.
    lines_->Show(shown_.size());
    statusList_->scrollToBottom();
}

void TCommStatusForm::CopyToClipboardButtonClick() {
    const BusyCursor busy;
    Ui().SetClipboardText(JoinTexts(shown_));
}

void TCommStatusForm::SaveToFileButtonClick() {
    FileDialogSpec spec;
    spec.title = "Save Communication Log";
    spec.filter = "Log files (*.log)|*.log|All files|*";
    spec.defaultExt = "log";
    spec.fileName = "korvane-communication.log";
    spec.overwritePrompt = true;
    spec.pathMustExist = true;
    std::string path;
    // If no file is chosen, nothing is written and no message appears.
    if (!Ui().SaveFile(this, spec, path)) return;
    // Headed by the run's start line, in UTF-8 as the log file.
    std::string text = LogHeader::Get().empty() ? std::string() : LogHeader::Get() + '\n';
    // JoinTexts puts no line feed after the last text, so one is added to end the file's last
    // line. A start line S and the entries a and b become three lines, each ended by a line feed.
    // With neither a start line nor entries, the text is empty and is still written.
    if (!shown_.empty()) text += JoinTexts(shown_) + '\n';
    // Conversion comes last so that the start line and the entries pass through it together,
    // exactly once.
    text = Utf8FromWin1252(text);
    std::string error;
    bool written = false;
    {
        // The inner block ends the busy cursor before an error box can open.
        const BusyCursor busy;
        written = ReplacedFile::WriteWhole(path, text, error);
    }
    if (!written)
        Ui().MessageBox(this,
                        "Unable to save the communication log in the file " + PathText(path) + ":\n" + error,
                        "Error - Saving Communication Log", BoxIcon::Error, BoxButtons::Ok);
}

void TCommStatusForm::ClearExitButtonClick() {
    // The list draws from shown_, which is const and keeps its entries, so the rows are taken away
    // separately from the log. Clearing log_ also drops entries added to it after the snapshot.
    lines_->Show(0);
    log_.clear();
    SetModalResult(mrOk);
}
