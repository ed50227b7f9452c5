#include "RowsInView.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

RowsInView::RowsInView(QScrollArea* area)
    : QObject(area)
    , viewport(area->viewport())
    , column(area->widget())
{
    // Scrolling, a new size of the view and a new layout of the column all
    // move rows into or near the view.
    viewport->installEventFilter(this);
    column->installEventFilter(this);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowsInView::showNearView);
}

void RowsInView::hold(std::vector<QWidget*> rows)
{
    for (QWidget* row : rows) {
        QSizePolicy policy = row->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        row->setSizePolicy(policy);
        row->hide();
        // A row's layout sets the row's least size when it is first laid
        // out, which showing would do; done now, the hidden row takes the
        // place it will have when shown.
        if (QLayout* layout = row->layout())
            layout->activate();
    }
    waiting.insert(waiting.end(), rows.begin(), rows.end());
}

void RowsInView::clear()
{
    waiting.clear();
}

void RowsInView::showNearView()
{
    if (waiting.empty() || !column->isVisible())
        return;
    const int height = viewport->height();
    const int top = -column->y() - height;
    const int bottom = -column->y() + 2 * height;
    // Each row shown would lay the whole column out again; with the layout
    // off while they are shown, it is laid out once afterwards.
    QLayout* layout = column->layout();
    layout->setEnabled(false);
    const auto shown = std::remove_if(waiting.begin(), waiting.end(), [&](QWidget* row) {
        const QRect place = row->geometry();
        if (place.bottom() < top || place.top() > bottom)
            return false;
        row->show();
        return true;
    });
    waiting.erase(shown, waiting.end());
    layout->setEnabled(true);
}

bool RowsInView::eventFilter(QObject* watched, QEvent* event)
{
    // The column's layout has placed the rows by the time its filters see
    // the event, so their places are the ones to go by.
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Show
        || (type == QEvent::LayoutRequest && watched == column))
        showNearView();
    return QObject::eventFilter(watched, event);
}
