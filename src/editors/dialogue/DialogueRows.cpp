/*
 * Keeps a line editor's list of test or result rows in step with the layout that shows them. Rows
 * sit after the area's add button in list order, and insertions and removals renumber them so that
 * row i has index i. The add button shows only while the list is empty. The scroll area and each
 * tool box page ask for the width of their widest content on every layout request, so rows are
 * never scrolled sideways. values() reads the rows back, in order, as data.
 */
#include "DialogueRows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBox>
#include <QtDebug>

#include <algorithm>

QSize RowsScrollArea::minimumSizeHint() const
{
    QSize hint = QScrollArea::minimumSizeHint();
    // The width is the widget's minimum, a frame on each side and the scroll bar, e.g. 300 + 2 * 1
    // + 15 = 317.
    if (widget())
        hint.setWidth(std::max(hint.width(),
            widget()->minimumSizeHint().width() + 2 * frameWidth()
                + verticalScrollBar()->sizeHint().width()));
    return hint;
}

// The rows' layout asks its viewport for a new layout when a row comes or
// goes, or a box widens.
bool RowsScrollArea::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::event(event);
}

namespace dialogue_rows {

namespace {

void renumber(Rows& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->index = i;
}

// Hears each page ask for a new layout, the hidden ones too.
class PagesWidth : public QObject {
public:
    explicit PagesWidth(QToolBox* box)
        : QObject(box)
        , box(box)
    {
        for (int i = 0; i < box->count(); ++i)
            box->widget(i)->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            fit();
        // Returning false lets the page still handle its own layout request.
        return false;
    }

private:
    void fit()
    {
        int widest = 0;
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, box->widget(i)->minimumSizeHint().width());
        // Only pages present when the filter was made are watched.
        box->setMinimumWidth(widest + 2 * box->frameWidth());
    }

    QToolBox* box;
};

} // namespace

void clear(Rows& rows)
{
    qDeleteAll(rows);
    rows.clear();
}

void fill(Rows& rows, const Area& area, const QList<arcanum::dlg::TestOrResultData>& items)
{
    for (const arcanum::dlg::TestOrResultData& item : items) {
        auto* row = new DialogueTestsWidget(area.widget, int(rows.size()), area.catalogue, item);
        rows.append(row);
        // rows.size() already counts the new row, so with the button at 0 the first row goes to 1
        // and each later row after the last.
        area.layout->insertWidget(area.layout->indexOf(area.addButton) + int(rows.size()), row);
        area.connectRow(row);
    }
    area.addButton->setVisible(rows.isEmpty());
}

bool insertAfter(Rows& rows, const Area& area, int count)
{
    qDebug("addTestOrResultWidget");
    // Valid counts run from -1 to rows.size() - 1.
    if (count >= rows.size()) {
        qWarning("count >= widgets.size()");
        return false;
    }
    if (count < -1) {
        qWarning("count < -1");
        return false;
    }
    auto* row = new DialogueTestsWidget(area.widget, count + 1, area.catalogue);
    // With count -1 the new row goes right after the add button and becomes row 0.
    QWidget* before = count < 0 ? static_cast<QWidget*>(area.addButton) : rows[count];
    area.layout->insertWidget(area.layout->indexOf(before) + 1, row);
    rows.insert(count + 1, row);
    renumber(rows);
    area.connectRow(row);
    return true;
}

bool remove(Rows& rows, const Area& area, int count, const char* outOfRangeWarning)
{
    if (count < 0 || count >= rows.size()) {
        qWarning("%s", outOfRangeWarning);
        return false;
    }
    DialogueTestsWidget* row = rows.takeAt(count);
    area.layout->removeWidget(row);
    // Hidden at once, because deleteLater leaves it on screen until the event loop runs.
    row->hide();
    // The row's own "-" button is still handling its click.
    row->deleteLater();
    renumber(rows);
    area.addButton->setVisible(rows.isEmpty());
    return true;
}

void keepPagesWhole(QToolBox* box)
{
    // The filter is parented to box, so box deletes it; its constructor fits the width straight
    // away.
    new PagesWidth(box);
}

QList<arcanum::dlg::TestOrResultData> values(const Rows& rows)
{
    QList<arcanum::dlg::TestOrResultData> out;
    out.reserve(rows.size());
    for (const DialogueTestsWidget* row : rows)
        out.append(row->getCalculatedValue());
    return out;
}

} // namespace dialogue_rows
