#include "toolkit/StatusPanels.h"

#include <QLabel>
#include <QSize>

#include "toolkit/QtText.h"

namespace {

// A panel of a set width that leaves the window free to be made narrower than it: the width is
// what the panel asks for, not the least it takes, so that the window's least size, which the
// window manager keeps it to (a restore from a maximise too), does not grow with its panels.
class StatusPanel : public QLabel {
public:
    StatusPanel(QWidget* parent, int width) : QLabel(parent) { SetWidth(width); }

    void SetWidth(int width) {
        width_ = width;
        setMaximumWidth(width);
        updateGeometry();
    }
    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int width_ = 0;
};

}  // namespace

StatusPanels::StatusPanels(QWidget* parent, const char* name) : QStatusBar(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
    setSizeGripEnabled(false);
}

void StatusPanels::SetPanels(const std::vector<int>& widths) {
    for (QLabel* l : panels_) delete l;
    panels_.clear();
    for (size_t i = 0; i < widths.size(); ++i) {
        bool last = i + 1 == widths.size();
        QLabel* label = last ? new QLabel(this) : new StatusPanel(this, widths[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addWidget(label, last ? 1 : 0);
        panels_.push_back(label);
    }
}

void StatusPanels::SetPanelWidth(int index, int width) {
    if (index >= 0 && index + 1 < PanelCount()) static_cast<StatusPanel*>(panels_[index])->SetWidth(width);
}

int StatusPanels::PanelWidth(int index) const {
    return index >= 0 && index < PanelCount() ? panels_[index]->width() : 0;
}

std::string StatusPanels::PanelText(int index) const {
    return index >= 0 && index < PanelCount() ? FromQt(panels_[index]->text()) : std::string();
}

void StatusPanels::SetPanelText(int index, const std::string& text) {
    if (index >= 0 && index < PanelCount()) panels_[index]->setText(ToQt(text));
}
