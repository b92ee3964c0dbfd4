#pragma once
// The pictures of the main window's tool bar, chosen for what the buttons do: the desktop theme's
// icon of that meaning where its theme has one, else drawn at the full size of the icon in the
// palette's button text colour (DrawnIcon), so that each shows on a dark palette as on a light
// one. The printer keeps its own colours.
#include <QIcon>

class ToolBarIcons {
public:
    static QIcon Login();
    static QIcon SortAscending();
    static QIcon SortDescending();
    static QIcon RemoveSort();
    static QIcon Filter();
    static QIcon RemoveFilter();
    static QIcon HideColumns();
    static QIcon HideOneColumn();
    static QIcon Printer();
    static QIcon Search();
    static QIcon Cascade();
    // Two windows side by side, or one above the other.
    static QIcon Tile(bool sideBySide);
    static QIcon CommunicationStatus();
    static QIcon CommandHistory();
};
