#pragma once

#include <QTableWidget>

// The Mes tab's table of entries. A key typed on a cell that cannot be
// edited is not a search: the view's own search by first letter would make
// the cell that matches current, and the next key, meant for the cell the
// user chose, would start editing that other entry. Typing on a cell that
// can be edited still starts its editor, and the keys that move still move.
class EntryTable : public QTableWidget {
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;

    void keyboardSearch(const QString& search) override;
};
