#pragma once
// A label in which a form says what is wrong with what was entered or chosen: a screen reader
// finds it as an alert, named by the text it shows, and each text shown in it is announced when it
// is shown (an alert event beside the change of its name that any label tells), as a label's new
// text is otherwise only there to be read. Its look is the form's. Installed once (its accessible interface)
// for every such label of the program.
#include <QLabel>
#include <string>

class AlertLabel : public QLabel {
public:
    static void Install();

    explicit AlertLabel(QWidget* parent = nullptr, const char* name = nullptr);

    // Shows the text and announces it; an empty text clears the label without a word.
    void SetText(const std::string& text);
    void SetText(const QString& text);
    void SetText(const char* text) { SetText(std::string(text)); }
    void Clear() { SetText(QString()); }
};
