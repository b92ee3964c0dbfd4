#pragma once
// Answers the real modal loops of QtUiHost in tests: polls for the active modal widget (a form's
// modal dialog included) and hands each one that appears to the answer callback once. A window
// that the answer leaves up (one it does not expect, or an answer that did not take) fails the
// test once it is still up kAnswerLooks looks after its answer returned, naming its caption and
// text: it is closed, and every wait of the test ends (StopTestWaits), rather than holding the
// test beneath its loop.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalResponder {
public:
    // The looks (one each 10 ms at most, whatever else the event loop does) that a window takes to
    // close once its answer is given: a few passes of the event loop, however slow the machine, and
    // counted in passes, not time, so that a starved machine only slows them; far fewer than this.
    static constexpr int kAnswerLooks = 300;

    explicit ModalResponder(std::function<void(QWidget* modal)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    int Answered() const { return answered_; }

private:
    void Poll();

    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QPointer<QWidget> last_;
    bool answering_ = false;  // the answer to last_ has not returned yet
    int looks_ = 0;           // looks at last_ still up since its answer returned
    int answered_ = 0;
};
