#include "client/TWaitProgressForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "client/ImportLogError.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "session/KVNEventManager.h"
#include "store/CommandCSVData.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/QtText.h"
#include "toolkit/Timer.h"
#include "toolkit/WrappedText.h"

TWaitProgressForm::TWaitProgressForm(QWidget* owner, KVNEventManager* session)
    : Form(owner), session_(session) {
    setObjectName("WaitProgressForm");
    setWindowTitle(QStringLiteral("Pending Operations"));
    // No title-bar icons: the dialog is closed with its OK once it has a result.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("TWaitProgressForm { background-color: silver; }"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    SetCentreOnOwner(true);

    // The result is heard as it shows.
    ItemLabel = new AlertLabel(this, "ItemLabel");
    ItemLabel->setText(QStringLiteral("Waiting for completion..."));
    // About 60 characters a line: a long path takes a few lines, never the width of the screen.
    constexpr int kTextCharacters = 60;
    FirstErrorText = new WrappedText(this, "FirstErrorText", kTextCharacters);
    FirstErrorText->setFrameShape(QFrame::NoFrame);
    FirstErrorText->viewport()->setAutoFillBackground(false);
    FirstErrorText->setAccessibleName(QStringLiteral("First error of the import"));
    LogFileLabel = new QLabel(QStringLiteral("See log file for more information."), this);
    LogFileLabel->setObjectName("LogFileLabel");
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 0);  // a marquee
    ProgressBar->setTextVisible(false);
    ResultLogFileEdit = new WrappedText(this, "ResultLogFileEdit", kTextCharacters);
    ResultLogFileEdit->setAccessibleName(QStringLiteral("Log file"));
    mpOkButton = new QPushButton(QStringLiteral("O&K"), this);
    mpOkButton->setObjectName("mpOkButton");
    BindButton(mpOkButton, mrOk);
    SetDefaultButton(mpOkButton);

    auto* layout = new QGridLayout(this);
    layout->addWidget(ItemLabel, 0, 0, 1, 3);
    layout->addWidget(FirstErrorText, 1, 0, 1, 3);
    layout->addWidget(LogFileLabel, 2, 0, 1, 3);
    // The log's path takes the bar's place once the result shows.
    layout->addWidget(ProgressBar, 3, 0, 1, 3);
    layout->addWidget(ResultLogFileEdit, 3, 0, 1, 3);
    layout->addWidget(mpOkButton, 4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    setMinimumWidth(360);

    ProcessTimer = new Timer();
    ProcessTimer->SetInterval(1000);
    ProcessTimer->onTimer = [this] { ProcessWaitTimer(); };
    ProcessTimer->SetEnabled(true);

    onShow = [this] {
        mpOkButton->hide();
        FirstErrorText->hide();
        LogFileLabel->hide();
        ResultLogFileEdit->hide();
    };
    onCloseQuery = [this] { return finished_; };
    // The next dialog reports only the failures of its own commands.
    onClose = [this] { session_->ClearErrorLines(); };
}

TWaitProgressForm::~TWaitProgressForm() {
    delete ProcessTimer;
}

void TWaitProgressForm::Finish() {
    finished_ = true;
    mpOkButton->show();
    ProgressBar->hide();
}

void TWaitProgressForm::SetResult(const char* text, const char* color) {
    ItemLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    ItemLabel->SetText(QString::fromLatin1(text));
}

void TWaitProgressForm::ProcessWaitTimer() {
    if (!isVisible() || finished_) return;
    // What the server answered before the connection went keeps its result: only commands still
    // unanswered when it went fail with it, those pending now and those that a reset (the
    // lost-connection box answered before this tick) already failed into the session's lines.
    const bool connectionLost =
        !session_->IsConnected() && (!session_->PendingCommands.empty() || session_->UnansweredFailed);
    if (connectionLost) {
        Finish();
        std::vector<std::string> lines = session_->ErrorLines;
        session_->FailPendingCommands(lines);
        AppendToResultLog(lines);
        SetResult("Connection Failure.", "red");
        ShowFirstError();
    }
    if (!session_->PendingCommands.empty()) return;
    Finish();
    if (!resultLogFileName_.empty()) {
        LogFileLabel->show();
        ResultLogFileEdit->SetText(PathToQt(resultLogFileName_));
        ResultLogFileEdit->show();
    }
    QFont bold = ItemLabel->font();
    bold.setBold(true);
    ItemLabel->setFont(bold);
    if (connectionLost) return;
    if (session_->CommandFailed || problems_) {
        // A copy: the report is written from the lines as they stand at this tick.
        const std::vector<std::string> lines = session_->ErrorLines;
        AppendToResultLog(lines);
        SetResult("Failure.", "red");
        ShowFirstError();
    } else {
        SetResult("Success.", "green");
    }
}

void TWaitProgressForm::ShowFirstError() {
    if (resultLogFileName_.empty()) return;
    const std::string error = ImportLogError::FindInFile(resultLogFileName_);
    if (error.empty()) return;
    FirstErrorText->SetText(ToQt(error));
    FirstErrorText->show();
}

bool TWaitProgressForm::AppendToResultLog(const std::vector<std::string>& lines) {
    // A window that did not import has no log to write to.
    if (lines.empty() || resultLogFileName_.empty()) return true;
    std::FILE* file = CommandCSVData::OpenImportLog(resultLogFileName_, true);
    if (!file) {
        MLOG(LOG_ERROR, "log file does not exist: '%s'", PathText(resultLogFileName_).c_str());
        return false;
    }
    std::string report =
        "\n" + std::string(79, '=') + "\n" + ImportLogError::kExecutionReportHeading + "\n\n";
    for (const std::string& line : lines) report += line + "\n";
    const bool written = std::fwrite(report.data(), 1, report.size(), file) == report.size();
    int reason = written ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    if (!closed && reason == 0) reason = errno;
    if (written && closed) return true;
    MLOG(LOG_ERROR, "Execution report not written to the log file '%s': %s",
         PathText(resultLogFileName_).c_str(), std::strerror(reason));
    return false;
}
