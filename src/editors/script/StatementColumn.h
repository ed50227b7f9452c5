#pragma once

#include "Script.h"

#include <QObject>
#include <QSize>
#include <QTimer>

#include <memory>
#include <vector>

class QScrollArea;
class QWidget;
class RowMeasure;
class TokensWidget;

// The scrolling column of statement rows. Every row of the script has its
// place in the column, measured before it is made, but only the rows near
// the view are made: the column is as tall and scrolls as far as with every
// row made, while a long script costs no more to open, edit or page through
// than a short one. An edit changes the rows it concerns; the others keep
// their widgets and move to their new places.
class StatementColumn : public QObject {
    Q_OBJECT

public:
    StatementColumn(QScrollArea* area, const arcanum::Script& script);
    ~StatementColumn() override;

    // Every line anew: the rows of the script as it now is, and the filler
    // after the last one.
    void rebuild(bool readOnly);
    // No rows and no filler.
    void clear();
    void setReadOnly(bool readOnly);
    // The statement of this type of the line replaced, or its row to be
    // made anew.
    void statementReplaced(int line, arcanum::Script::LineType type, TokensWidget* asking);
    // The lines first and first + 1 swapped places.
    void linesSwapped(int first);
    void lineRemoved(int line, TokensWidget* asking);
    // A line added after the last.
    void lineAppended();
    // The column's font or style changed: every row is measured again.
    void restyle();

signals:
    // A row made as it came near the view, to be connected.
    void rowMade(TokensWidget* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        int line;
        arcanum::Script::LineType type;
        QSize size;
        TokensWidget* row;
    };

    // Appends the places of the line's rows, measured.
    void addPlaces(int line);
    void measure(Place& place);
    // The index of the first place of line.
    std::size_t firstOf(int line) const;
    std::size_t endOf(int line) const;
    void retire(TokensWidget* row, TokensWidget* asking);
    void dropRows(std::size_t from, std::size_t to, TokensWidget* asking);
    // Line numbers and line tools of the rows made, after lines moved.
    void renumberRows();
    // Places every row and the filler, sizes the column, then makes the rows
    // near the view and drops those far from it.
    void layOut();
    // Makes the rows in view at once; those near it, and the dropping of
    // those far from it, wait for the event loop while the column is on
    // screen, so that what the user sees first comes first.
    void fillView();
    void fillNearView();
    void makeRows(int top, int bottom);
    TokensWidget* makeRow(Place& place, int top);
    // Tab follows the rows top to bottom, whatever order they were made in.
    void chainFocus();

    QScrollArea* area;
    QWidget* viewport;
    QWidget* column;
    const arcanum::Script& script;
    std::unique_ptr<RowMeasure> measurer;
    std::vector<Place> places;
    // tops[i] is where place i begins; tops.back() where the filler does.
    std::vector<int> tops;
    QWidget* filler;
    QTimer nearView;
    int plannedWidth;
    bool readOnly;
    bool layingOut;
};
