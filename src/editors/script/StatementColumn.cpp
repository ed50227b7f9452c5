#include "StatementColumn.h"

#include "RowMeasure.h"
#include "TokensWidget.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using arcanum::Script;

namespace {

constexpr int FILLER_HEIGHT = 1200;
// Rows are made a view's height above and below the view, and at least this
// far, once the event loop is idle: a page up or down then finds its rows
// made, and Tab the next row's controls; those twice as far are kept, so
// that scrolling back and forth does not make the same rows again.
constexpr int LEAST_MARGIN = 300;

} // namespace

StatementColumn::StatementColumn(QScrollArea* area, const Script& script)
    : area(area)
    , viewport(area->viewport())
    , column(area->widget())
    , script(script)
    , filler(nullptr)
    , plannedWidth(-1)
    , readOnly(true)
    , layingOut(false)
{
    // A new width of the view measures the rows again; scrolling and a new
    // height bring other rows near the view.
    viewport->installEventFilter(this);
    // No Tab stop of its own: Tab goes from field to field. A click between
    // the fields still takes the focus from them (see installFocusGuard).
    area->setFocusPolicy(Qt::NoFocus);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &StatementColumn::fillView);
    nearView.setSingleShot(true);
    nearView.setInterval(0);
    connect(&nearView, &QTimer::timeout, this, &StatementColumn::fillNearView);
}

StatementColumn::~StatementColumn()
{
    viewport->removeEventFilter(this);
}

void StatementColumn::addPlaces(int line)
{
    const auto add = [this, line](Script::LineType type) {
        places.push_back({ line, type, {}, nullptr });
        measure(places.back());
    };
    if (script.lines[std::size_t(line)].condition.code != 0) {
        add(Script::LINE_IF);
        add(Script::LINE_THEN);
        add(Script::LINE_ELSE);
    } else {
        add(Script::LINE_DO);
    }
}

void StatementColumn::measure(Place& place)
{
    // Made for the first script rather than with the tab, so that starting
    // the editor does not wait for its hidden rows.
    if (!measurer)
        measurer = std::make_unique<RowMeasure>(column->font());
    place.size = measurer->measure(
        *script.getStatement(place.line, place.type), place.type, place.line, plannedWidth);
}

std::size_t StatementColumn::firstOf(int line) const
{
    return std::size_t(std::lower_bound(places.begin(), places.end(), line,
                           [](const Place& place, int wanted) { return place.line < wanted; })
        - places.begin());
}

std::size_t StatementColumn::endOf(int line) const
{
    return firstOf(line + 1);
}

// A row whose own signal asked for the change is still delivering it, so
// that one goes only once control is back in the event loop.
void StatementColumn::retire(TokensWidget* row, TokensWidget* asking)
{
    if (row == asking) {
        row->hide();
        row->disconnect();
        row->deleteLater();
    } else {
        delete row;
    }
}

void StatementColumn::dropRows(std::size_t from, std::size_t to, TokensWidget* asking)
{
    for (std::size_t i = from; i < to; ++i) {
        if (places[i].row)
            retire(places[i].row, asking);
        places[i].row = nullptr;
    }
}

void StatementColumn::rebuild(bool readOnlyRows)
{
    readOnly = readOnlyRows;
    dropRows(0, places.size(), nullptr);
    places.clear();
    plannedWidth = viewport->width();
    places.reserve(script.lines.size());
    for (int line = 0; line < int(script.lines.size()); ++line)
        addPlaces(line);
    if (!filler) {
        filler = new QWidget(column);
        filler->show();
    }
    layOut();
}

void StatementColumn::clear()
{
    // Every widget of a row, deleted while shown, would mark its own place
    // for repainting: with the column's updates off, only the column is.
    column->setUpdatesEnabled(false);
    dropRows(0, places.size(), nullptr);
    column->setUpdatesEnabled(true);
    places.clear();
    tops.clear();
    delete filler;
    filler = nullptr;
    column->setMinimumSize(0, 0);
    area->setWidgetResizable(true);
}

void StatementColumn::setReadOnly(bool readOnlyRows)
{
    readOnly = readOnlyRows;
    for (const Place& place : places)
        if (place.row)
            place.row->setEnabled(!readOnly);
}

void StatementColumn::statementReplaced(int line, Script::LineType type, TokensWidget* asking)
{
    for (std::size_t i = firstOf(line); i < endOf(line); ++i) {
        if (places[i].type == type) {
            dropRows(i, i + 1, asking);
            measure(places[i]);
        }
    }
    layOut();
}

void StatementColumn::linesSwapped(int first)
{
    const std::size_t from = firstOf(first);
    const std::size_t middle = endOf(first);
    const std::size_t to = endOf(first + 1);
    std::rotate(places.begin() + std::ptrdiff_t(from), places.begin() + std::ptrdiff_t(middle),
        places.begin() + std::ptrdiff_t(to));
    const std::size_t secondStart = from + (to - middle);
    for (std::size_t i = from; i < to; ++i) {
        places[i].line = i < secondStart ? first : first + 1;
        measure(places[i]);
    }
    renumberRows();
    chainFocus();
    layOut();
}

void StatementColumn::lineRemoved(int line, TokensWidget* asking)
{
    const std::size_t from = firstOf(line);
    const std::size_t to = endOf(line);
    dropRows(from, to, asking);
    places.erase(places.begin() + std::ptrdiff_t(from), places.begin() + std::ptrdiff_t(to));
    // The lines after it move up by one; only a line number that loses a
    // digit can change the size of its rows.
    for (std::size_t i = from; i < places.size(); ++i) {
        Place& place = places[i];
        --place.line;
        if (RowMeasure::digits(place.line) != RowMeasure::digits(place.line + 1))
            measure(place);
    }
    renumberRows();
    layOut();
}

void StatementColumn::lineAppended()
{
    addPlaces(int(script.lines.size()) - 1);
    renumberRows();
    layOut();
}

void StatementColumn::restyle()
{
    measurer.reset();
    plannedWidth = -1;
    if (!places.empty())
        layOut();
}

void StatementColumn::renumberRows()
{
    const int lineCount = int(script.lines.size());
    for (const Place& place : places) {
        // The line tools of the first and the last two lines may change with
        // the script's length; the other rows only when their line moved.
        if (place.row && (place.row->getLine() != place.line || place.line >= lineCount - 2))
            place.row->setLine(place.line, lineCount);
    }
}

// Setting the column's size can change the view's width (a scroll bar comes
// or goes), which measures the rows again: repeated until the width holds.
void StatementColumn::layOut()
{
    if (layingOut)
        return;
    const QScopedValueRollback<bool> guard(layingOut, true);
    for (int pass = 0; pass < 3 && (pass == 0 || viewport->width() != plannedWidth); ++pass) {
        if (viewport->width() != plannedWidth) {
            plannedWidth = viewport->width();
            for (Place& place : places)
                measure(place);
        }
        tops.resize(places.size() + 1);
        int y = 0;
        int widest = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            tops[i] = y;
            y += places[i].size.height();
            widest = std::max(widest, places[i].size.width());
            if (places[i].row)
                places[i].row->setGeometry(QRect(QPoint(0, tops[i]), places[i].size));
        }
        tops.back() = y;
        if (filler)
            filler->setGeometry(0, y, plannedWidth, FILLER_HEIGHT);
        column->setMinimumSize(widest > plannedWidth ? widest : 0, filler ? y + FILLER_HEIGHT : 0);
        // Sizes the column for the new height now rather than on the next
        // round of the event loop, so the view can be filled at its place.
        area->setWidgetResizable(true);
    }
    fillView();
}

void StatementColumn::fillView()
{
    if (places.empty() || tops.size() != places.size() + 1)
        return;
    const int view = area->verticalScrollBar()->value();
    makeRows(view, view + viewport->height());
    if (column->isVisible())
        nearView.start();
    else
        fillNearView();
}

void StatementColumn::fillNearView()
{
    if (places.empty() || tops.size() != places.size() + 1)
        return;
    const int view = area->verticalScrollBar()->value();
    const int height = viewport->height();
    const int margin = std::max(height, LEAST_MARGIN);
    const int top = view - margin;
    const int bottom = view + height + margin;
    makeRows(top, bottom);

    // Rows far from the view go, but never the one holding the focus.
    const int keepTop = top - height - margin;
    const int keepBottom = bottom + height + margin;
    const QWidget* focus = QApplication::focusWidget();
    for (std::size_t i = 0; i < places.size(); ++i) {
        TokensWidget*& row = places[i].row;
        if (row && (tops[i + 1] < keepTop || tops[i] > keepBottom) && !(focus && row->isAncestorOf(focus))) {
            delete row;
            row = nullptr;
        }
    }
}

void StatementColumn::makeRows(int top, int bottom)
{
    auto first = std::upper_bound(tops.begin() + 1, tops.end(), top);
    std::size_t lastMade = places.size();
    std::size_t i = std::size_t(first - tops.begin()) - 1;
    for (; i < places.size() && tops[i] < bottom; ++i) {
        if (!places[i].row) {
            places[i].row = makeRow(places[i], tops[i]);
            lastMade = i;
        }
    }
    // A new row joins the end of the focus chain, which is its place only
    // when no row below it was made before it.
    if (lastMade < places.size()
        && std::any_of(places.begin() + std::ptrdiff_t(lastMade) + 1, places.end(),
            [](const Place& place) { return place.row != nullptr; }))
        chainFocus();
}

void StatementColumn::chainFocus()
{
    QWidget* previous = nullptr;
    for (const Place& place : places) {
        if (!place.row)
            continue;
        for (QWidget* widget : place.row->findChildren<QWidget*>()) {
            if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
                continue;
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

TokensWidget* StatementColumn::makeRow(Place& place, int top)
{
    auto* row = new TokensWidget(column);
    if (readOnly)
        row->setEnabled(false);
    const Script::Statement& statement = *script.getStatement(place.line, place.type);
    row->setTokens(place.type == Script::LINE_IF ? Script::tokenizeCondition(statement)
                                                 : Script::tokenizeAction(statement),
        place.line, place.type, int(script.lines.size()));
    emit rowMade(row);
    row->setGeometry(QRect(QPoint(0, top), place.size));
    row->show();
    return row;
}

bool StatementColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport && event->type() == QEvent::Resize)
        layOut();
    return QObject::eventFilter(watched, event);
}
