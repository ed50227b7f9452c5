#pragma once

#include "Script.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class TokensWidget;
}
class LineToolsWidget;
class QLabel;
class QLayoutItem;
namespace token_controls {
class Indexed;
class TokenEditorNum;
} // namespace token_controls

// One statement of a script line as a row of the editor: the line number,
// an IF, THEN or ELSE label, the statement text with an editor in place of
// each parameter, and on a line's first row its tool buttons. The row edits
// its own copy of the tokens and reports each edit by a signal.
class TokensWidget : public QWidget {
    Q_OBJECT

public:
    explicit TokensWidget(QWidget* parent = nullptr);
    ~TokensWidget() override;

    // Fills the row once; lineCount is the number of lines in the script.
    void setTokens(arcanum::Script::Tokens tokens, int line, arcanum::Script::LineType type, int lineCount);
    // The row's line moved to another index, or the script's length changed:
    // the line number and which way the line can move follow. What it shows
    // may depend on its arguments and the row's type alone, and the row's size
    // only on the number of digits of the line number. RowMeasure relies on
    // it: it sizes a row by its type, statement, number types, line-number
    // digits and column width, on a hidden row given another lineCount; and
    // so does StatementColumn, which calls it only on the rows whose line
    // moved or that are among the last two lines, and keeps every other row
    // as it was made.
    void setLine(int line, int lineCount);
    // How a row is measured before its editors are made: the frame that
    // shows the statement (its pieces take its font), and the row laid out
    // anew with plain layout items (taken over) in place of the pieces.
    QWidget* statementFrame() const;
    void layOutWith(const std::vector<QLayoutItem*>& items);

    int getLine() const { return lineIndex; }
    arcanum::Script::LineType getlineType() const { return lineType; }
    arcanum::Script::Tokens getTokens() const { return tokens; }

    // The tool buttons, on DO and IF rows only; null otherwise.
    LineToolsWidget* getLineTools() const { return lineTools; }

signals:
    void tokenChanged(TokensWidget* row);
    void lineToChange(TokensWidget* row);
    void lineToUp(TokensWidget* row);
    void lineToDelete(TokensWidget* row);
    void lineToDown(TokensWidget* row);

public slots:
    void onNumChanged(int value);
    void onNumButtonClicked();
    void onObjChanged(int index);
    void onLineUp();
    void onLineDelete();
    void onLineDown();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void addTypeLabel();
    // "IF", "THEN" or "ELSE", as the row's type label shows it.
    QString typeText() const;
    void addLineTools();
    void addTokenWidgets();
    // The token edited by the parameter editor with this index.
    arcanum::Script::Token* parameter(int index);
    arcanum::Script::Token* parameterOf(const token_controls::Indexed* editor);
    token_controls::TokenEditorNum* numEditor() const;

    std::unique_ptr<Ui::TokensWidget> ui;
    QLabel* typeLabel;
    LineToolsWidget* lineTools;
    arcanum::Script::Tokens tokens;
    int lineIndex;
    arcanum::Script::LineType lineType;
};
