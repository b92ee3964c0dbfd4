/*
 * Pairs free text with a stored position. Position() prefers a valid number in the text and falls
 * back on the stored one; SetPosition and the arrows write both. validate() leaves what it refused
 * in refused_ for the inputRejected handler.
 */
#include "toolkit/UpDownEdit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

#include "toolkit/QtText.h"
#include "toolkit/Win1252Input.h"

UpDownEdit::UpDownEdit(QWidget* parent, const char* name) : QAbstractSpinBox(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
    lineEdit()->setText(QStringLiteral("0"));
    // The signal comes for the program's changes too, so SetText and SetPosition also reach
    // onChange when the text differs.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (onChange) onChange();
    });
    connect(lineEdit(), &QLineEdit::inputRejected, this,
            [this] { Win1252Input::Refuse(lineEdit(), refused_); });
}

std::string UpDownEdit::Text() const {
    return FromQt(lineEdit()->text());
}

void UpDownEdit::SetText(const std::string& text) {
    lineEdit()->setText(ToQt(text));
}

int UpDownEdit::Position() const {
    bool ok = false;
    int typed = lineEdit()->text().trimmed().toInt(&ok);
    // In the range 0 to 100, "42" gives 42, while "abc", "500" or an empty text gives the last
    // position stored.
    return ok && typed >= min_ && typed <= max_ ? typed : position_;
}

void UpDownEdit::SetPosition(int position) {
    position_ = position < min_ ? min_ : position > max_ ? max_ : position;
    lineEdit()->setText(QString::number(position_));
}

void UpDownEdit::SetRange(int minimum, int maximum) {
    min_ = minimum;
    // A maximum below the minimum leaves a range of one value, the minimum.
    max_ = maximum < minimum ? minimum : maximum;
    // A stored position still in range leaves the text alone, whatever was typed.
    if (position_ < min_ || position_ > max_) SetPosition(position_);
    updateGeometry();
}

QSize UpDownEdit::sizeHint() const {
    return SizeForHeight(lineEdit()->sizeHint().height());
}

QSize UpDownEdit::minimumSizeHint() const {
    return SizeForHeight(lineEdit()->minimumSizeHint().height());
}

QSize UpDownEdit::SizeForHeight(int height) const {
    ensurePolished();
    // The line edit keeps 2 pixels free on either side of its text and a pixel for the cursor.
    constexpr int kTextMargins = 2 * 2 + 1;
    const QFontMetrics metrics(fontMetrics());
    const QMargins margins = lineEdit()->textMargins();
    // Both ends are measured, as the minimum can be the wider: "-1000" against "5".
    const int text = std::max(metrics.horizontalAdvance(QString::number(min_)),
                              metrics.horizontalAdvance(QString::number(max_))) +
                     kTextMargins + margins.left() + margins.right();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QSize size = style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(text, height), this);
    // Where the style's edit field comes out narrower than asked for, the difference is added.
    option.rect = QRect(QPoint(), size);
    const int field =
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this).width();
    // A field of 34 pixels where 40 are needed widens the whole edit by 6.
    if (field < text) size.rwidth() += text - field;
    return size;
}

void UpDownEdit::stepBy(int steps) {
    // Summed in long long, so that a step near the limits of int cannot overflow before it is
    // clamped: 98 plus 5 gives 100 at a maximum of 100.
    long long next = static_cast<long long>(Position()) + steps;
    SetPosition(next < min_ ? min_ : next > max_ ? max_ : static_cast<int>(next));
}

QValidator::State UpDownEdit::validate(QString& input, int&) const {
    refused_ = Win1252Input::Refused(input);
    // Only the characters are judged; text that is no number, or one out of range, is accepted.
    return refused_.isEmpty() ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const {
    int p = Position();
    StepEnabled e = StepNone;
    if (p < max_) e |= StepUpEnabled;
    if (p > min_) e |= StepDownEnabled;
    return e;
}
