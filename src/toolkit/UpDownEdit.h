#pragma once
// Edit with up and down arrows: the text is free (Windows-1252; a character it cannot hold is
// refused and told as Win1252Input does), the arrows step an integer position between a minimum
// and a maximum and write it into the text. The position follows a typed number within the range.
// Its size hints leave room for the range's widest number.
#include <QAbstractSpinBox>
#include <functional>
#include <string>

class UpDownEdit : public QAbstractSpinBox {
public:
    explicit UpDownEdit(QWidget* parent = nullptr, const char* name = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);
    int Position() const;
    void SetPosition(int position);
    void SetRange(int minimum, int maximum);
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }

    // Wide enough for every position of the range, at the edit's font, with the arrows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

    std::function<void()> onChange;

protected:
    StepEnabled stepEnabled() const override;

private:
    // The edit's size for a text height: the widest position's text as the line edit lays it
    // out, and the style's frame and arrows around it.
    QSize SizeForHeight(int height) const;

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    mutable QString refused_;  // of the last change refused
};
