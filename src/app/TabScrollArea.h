#pragma once

#include <QScrollArea>

// Holds an editor whose controls need more room than a small window leaves
// its tab: the editor fills the tab where it fits, and scrolls instead of
// squeezing a control where it does not. Unlike a plain scroll area, it asks
// for all the room the editor asks for, so that the window can open at a
// size that shows the editor whole.
class TabScrollArea : public QScrollArea {
public:
    explicit TabScrollArea(QWidget* editor);

    QSize sizeHint() const override;
};
