#include "grid/TCommStatusForm.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/LogHeader.h"
#include "core/MIniStore.h"
#include "core/PathText.h"
#include "core/TemporaryFile.h"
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
    statusList_->setUniformItemSizes(true);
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
    lines_->Show(shown_.size());
    statusList_->scrollToBottom();
}

void TCommStatusForm::CopyToClipboardButtonClick() {
    const BusyCursor busy;
    Ui().SetClipboardText(JoinTexts(shown_));
}

bool TCommStatusForm::WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    // A file of that name is replaced whole, once the new one is complete and on the disk, so that a
    // disk that fills or a crash meanwhile leaves it as it was; whatever else the name is (a device)
    // is written as it is.
    const std::string target = MIniStore::FollowLinks(path);
    struct stat status {};
    const bool found = ::stat(target.c_str(), &status) == 0;
    if (!found && errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    const bool replaced = !found || S_ISREG(status.st_mode);
    // A file made read-only is left as it is, as a write into it would be refused: the permission
    // bits decide, also for a user whom the system would let write anyway.
    if (found && replaced && ((status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        error = "the file is read-only";
        return false;
    }
    std::string temporary;
    const int fd = replaced ? TemporaryFile::CreateReplacing(target, ".", temporary)
                            : ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bool written = done == text.size() && (!replaced || ::fsync(fd) == 0);
    int failure = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && replaced && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (written) return true;
    error = std::strerror(failure);
    if (replaced) ::unlink(temporary.c_str());
    return false;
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
    if (!Ui().SaveFile(this, spec, path)) return;
    // Headed by the run's start line, in UTF-8 as the log file.
    std::string text = LogHeader::Get().empty() ? std::string() : LogHeader::Get() + '\n';
    if (!shown_.empty()) text += JoinTexts(shown_) + '\n';
    text = Utf8FromWin1252(text);
    std::string error;
    bool written = false;
    {
        const BusyCursor busy;
        written = WriteTextFile(path, text, error);
    }
    if (!written)
        Ui().MessageBox(this,
                        "Unable to save the communication log in the file " + PathText(path) + ":\n" + error,
                        "Error - Saving Communication Log", BoxIcon::Error, BoxButtons::Ok);
}

void TCommStatusForm::ClearExitButtonClick() {
    lines_->Show(0);
    log_.clear();
    SetModalResult(mrOk);
}
