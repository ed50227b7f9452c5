/*
 * Arranges its items in rows that wrap at the layout's width, keeping them in the order added and
 * deleting them when the layout is destroyed. Both setGeometry and heightForWidth go through
 * doLayout: the first places every item, the second runs the same walk with testOnly set and only
 * returns the height, so the height asked for matches the placement made.
 */
#include "FlowLayout.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int spacing)
{
    setSpacing(spacing);
}

FlowLayout::FlowLayout(QWidget* parent, int margin, int spacing)
    : QLayout(parent)
{
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // takeAt gives null once the list is empty, which ends the loop; every item added is deleted
    // here.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items.append(item);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

QSize FlowLayout::minimumSize() const
{
    // The (-1, -1) start is replaced by the first item's minimum, since expandedTo keeps the
    // larger width and height: minimums 30x10 and 20x25 give 30x25.
    QSize size(-1, -1);
    for (const QLayoutItem* item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return int(items.size());
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // A zero-height rectangle at the origin, measured only, so no item moves.
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

// The rectangle is used as given: the margins count only in minimumSize.
int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem* item : items) {
        const QWidget* widget = item->widget();
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int spaceX = spacing()
            + style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        const int spaceY = spacing()
            + style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        const QSize hint = item->sizeHint();
        // Where the next item starts if this one stays on the row; it is worked out again after a
        // wrap.
        int nextX = x + hint.width() + spaceX;
        // The first item of a row stays, however wide it is.
        if (x + hint.width() > rect.right() && rowHeight > 0) {
            // With rect.right() at 99, hints 60 wide and spaceX 6, the first item sits at x 0 and
            // the second would end at 126, so it starts a new row at x 0.
            x = rect.x();
            y = y + rowHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            rowHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        rowHeight = std::max(rowHeight, hint.height());
    }
    // The height from the rectangle's top to the bottom of the last row, 0 when there are no
    // items.
    return y + rowHeight - rect.y();
}
