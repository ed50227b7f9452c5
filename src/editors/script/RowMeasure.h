#pragma once

#include "Script.h"

#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QFont;
class QLabel;
class QWidget;
class TokensWidget;
namespace token_controls {
class TokenEditorNum;
class TokenEditorObj;
} // namespace token_controls

// The size of a statement row known before the row is made, so that a long
// script is as tall and scrolls as far as with every row made while only
// those near the view are. A hidden row of each kind is laid out with plain
// layout items of its pieces' sizes in place of the pieces themselves, so the
// toolkit's own layouts give what the real row will get. Rows of the same
// shape (kind, number of digits in the line number, statement, number types,
// width of the column) have the same size and are measured once.
class RowMeasure {
public:
    // font: the editor's, which its rows inherit.
    explicit RowMeasure(const QFont& font);
    ~RowMeasure();

    // The width (at least the column's) and height of the row showing
    // statement as the row of this type of line number line.
    QSize measure(const arcanum::Script::Statement& statement, arcanum::Script::LineType type, int line,
        int columnWidth);

    // Digits of a line number, on which the width of its label depends.
    static int digits(int line);

    // The height a row gets at this width: what it asks for, and no less
    // than its layout's least height.
    static int heightOf(QWidget* row, int width);

private:
    struct Piece {
        QSize hint;
        QSize minimum;
    };
    Piece textPiece(const std::string& text);
    Piece numberPiece(int numType);
    Piece objectPiece();
    QSize measureAnew(const arcanum::Script::Statement& statement, arcanum::Script::LineType type, int line,
        int columnWidth);

    std::unique_ptr<QWidget> host;
    TokensWidget* rows[4];
    QLabel* label;
    token_controls::TokenEditorObj* object;
    std::map<int, token_controls::TokenEditorNum*> numbers;
    // What a row's size can depend on.
    struct Shape {
        int type;
        int code;
        int digits;
        int width;
        std::uint64_t paramTypes;
        bool operator==(const Shape& other) const;
    };
    struct ShapeHash {
        std::size_t operator()(const Shape& shape) const;
    };
    std::unordered_map<std::string, Piece> texts;
    std::unordered_map<Shape, QSize, ShapeHash> shapes;
};
