#pragma once

#include <QObject>

#include <vector>

class QScrollArea;
class QWidget;

// Shows the rows of a scroll area's column only as they come near the view.
// Every widget shown on screen costs the toolkit work when it first paints,
// in proportion to how many rows stand beside it, so a long script shown
// whole at once would cost more per line the longer it is. The rows held here
// keep their place in the layout while hidden, so the column is as tall and
// scrolls as far as with every row shown, and a row is shown before any part
// of it can be seen: within one view's height above or below what shows.
class RowsInView : public QObject {
public:
    explicit RowsInView(QScrollArea* area);

    // Hides rows (children of the column, top to bottom) until they come
    // near the view. Rows stay shown once shown.
    void hold(std::vector<QWidget*> rows);
    // Forgets the rows held, before they are deleted.
    void clear();
    // Shows the rows held that are near the view now.
    void showNearView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view and the column in it, kept from the start: the filter still
    // sees events while the scroll area is being taken apart.
    QWidget* viewport;
    QWidget* column;
    std::vector<QWidget*> waiting;
};
