#pragma once
// "Communication Status Details": the session's communication log, one list line per entry, as
// a copy taken when the dialog is made to be shown (the log holds at most 10,000 lines): lines
// collected while it is up, and the oldest they push out of the log, leave the rows shown alone.
// The list converts a line only when it is drawn; it opens scrolled to the last line. "C&opy to
// Clipboard" puts the texts shown on the clipboard and stays open; "&Save to File..." writes them,
// one line each after the run's start line (LogHeader), in UTF-8 as the log file, to a file the
// user chooses (a failure shown in a box), and stays open too;
// "Clear and E&xit" empties the log itself and closes with OK; "&Cancel" keeps it. The log belongs
// to the caller and outlives the dialog.
#include <string>

#include "fields/GUIErrorDetailsVector.h"
#include "toolkit/Form.h"

class QListView;
class CommLogModel;

class TCommStatusForm : public Form {
public:
    TCommStatusForm(QWidget* owner, GUIErrorDetailsVector& log);

    // The entries' texts joined by line feeds (none after the last), built in one buffer.
    static std::string JoinTexts(const GUIErrorDetailsVector& log);
    void CopyToClipboardButtonClick();
    void SaveToFileButtonClick();
    void ClearExitButtonClick();

private:
    void FormShow();

    GUIErrorDetailsVector& log_;
    const GUIErrorDetailsVector shown_;  // the lines the dialog shows and copies
    CommLogModel* lines_;
    QListView* statusList_;
};
