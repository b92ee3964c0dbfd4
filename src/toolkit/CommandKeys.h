#pragma once
// A key pressed with Alt (and not Ctrl) is a command: a mnemonic or a shortcut. When none of them
// took it, no control takes its text either (an edit would type the letter, a list or a combo box
// would jump to an item starting with it); the user typed a command that does nothing, as on the
// desktop the program comes from. Ctrl+Alt is left alone: some keyboards type characters with it.
// Shift+F10 asks the control that has the keyboard for its context menu, as the Menu key does
// (where the keyboard has none): the menu opens at the control's text cursor or current item.
// Keys in an open menu are the menu's. One application event filter, installed once for the
// running application; GUI thread only.
#include <QObject>

class CommandKeys : public QObject {
public:
    // Installs the filter on the running application, once; nothing without an application.
    static void Install();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    using QObject::QObject;
};
