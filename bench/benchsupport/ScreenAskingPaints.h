#pragma once
// A screen that keeps asking for paints, as one does while the user moves a window over the
// program's: a small window, shown while it lives, repainted every 16 ms whenever the program's
// event loop runs.
#include <QObject>
#include <QTimer>
#include <QWidget>

class ScreenAskingPaints : public QWidget {
public:
    ScreenAskingPaints() {
        setAutoFillBackground(true);
        resize(64, 64);
        show();
        connect(&timer_, &QTimer::timeout, this, [this] { update(); });
        timer_.start(16);
    }

private:
    QTimer timer_;
};
