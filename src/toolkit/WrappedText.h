#pragma once
// A read-only text shown whole in a fixed width: its lines break at word boundaries, and where a
// word is longer than the width (a path), anywhere in it, and the control is as tall as its lines,
// so that nothing is cut or scrolled away. Its text is selected and copied as a label's is, and it
// takes the keyboard focus for that.
#include <QTextEdit>

class WrappedText : public QTextEdit {
public:
    // As wide as characters average characters of its font.
    WrappedText(QWidget* parent, const char* name, int characters);

    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }
    // The lines the text takes.
    int LineCount() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The height its lines take at its width.
    void FitHeight();

    int characters_;
};
