/*
 * Finds the size of statement rows by laying out, in a hidden host never shown, one TokensWidget
 * per line type filled with PieceItems that carry the sizes of real piece widgets. Those pieces
 * are measured in the first row's statement frame: one label serves every text and its sizes are
 * cached per text, one object editor serves every object token, and one number editor per number
 * type is made on first use. Finished sizes are cached by Shape, so a row of a known shape costs
 * one hash lookup.
 */
#include "RowMeasure.h"

#include "TokenEditorNum.h"
#include "TokenEditorObj.h"
#include "TokensWidget.h"

#include <QLabel>
#include <QLayout>
#include <QWidgetItem>

#include <cstring>

using arcanum::Script;
using token_controls::TokenEditorNum;
using token_controls::TokenEditorObj;

namespace {

// A piece of a statement as its flow layout sees it: a hint to place it by
// and a least size, without the widget.
class PieceItem : public QLayoutItem {
public:
    // Carries sizes only: it never stretches past its hint, ignores the place it is given, and is
    // never empty, so the layout gives it spacing like a real piece.
    PieceItem(QSize hint, QSize minimum)
        : hint(hint)
        , minimum(minimum)
    {
    }
    QSize sizeHint() const override { return hint; }
    QSize minimumSize() const override { return minimum; }
    QSize maximumSize() const override { return hint; }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect&) override { }
    QRect geometry() const override { return {}; }
    bool isEmpty() const override { return false; }

private:
    QSize hint;
    QSize minimum;
};

// A script holds a few hundred shapes, and each width the view had adds as
// many again; past this bound the sizes are measured anew.
constexpr std::size_t SHAPE_CACHE_LIMIT = 100000;

} // namespace

RowMeasure::RowMeasure(const QFont& font)
    : host(std::make_unique<QWidget>())
{
    host->setFont(font);
    for (int type = Script::LINE_DO; type <= Script::LINE_ELSE; ++type) {
        rows[type] = new TokensWidget(host.get());
        rows[type]->setTokens({}, 0, Script::LineType(type), 2);
    }
    // The pieces are measured in the frame that would show them, in its font.
    QWidget* frame = rows[Script::LINE_DO]->statementFrame();
    label = new token_controls::TextPiece(QString(), frame);
    object = new TokenEditorObj(0, frame);
    // Polishing applies the style and font to the host and its children before any size is read.
    host->ensurePolished();
}

RowMeasure::~RowMeasure() = default;

int RowMeasure::heightOf(QWidget* row, int width)
{
    // heightForWidth is -1 for a row without height-for-width; its least height then decides.
    return std::max(row->heightForWidth(width), row->minimumHeight());
}

RowMeasure::Piece RowMeasure::textPiece(const std::string& text)
{
    auto found = texts.find(text);
    if (found != texts.end())
        return found->second;
    label->setText(QString::fromLatin1(text.c_str()));
    QWidgetItem item(label);
    return texts[text] = { item.sizeHint(), item.minimumSize() };
}

RowMeasure::Piece RowMeasure::numberPiece(int numType)
{
    // A reference into the map, so an editor made here stays under its type for later calls.
    TokenEditorNum*& editor = numbers[numType];
    if (!editor) {
        editor = new TokenEditorNum(0, numType, 0, label->parentWidget());
        editor->ensurePolished();
    }
    QWidgetItem item(editor);
    return { item.sizeHint(), item.minimumSize() };
}

RowMeasure::Piece RowMeasure::objectPiece()
{
    QWidgetItem item(object);
    return { item.sizeHint(), item.minimumSize() };
}

bool RowMeasure::Shape::operator==(const Shape& other) const
{
    return type == other.type && code == other.code && digits == other.digits && width == other.width
        && paramTypes == other.paramTypes;
}

std::size_t RowMeasure::ShapeHash::operator()(const Shape& shape) const
{
    // Each field is folded in by multiplying by 1000003 and xoring its hash; size_t arithmetic
    // wraps on overflow.
    std::size_t hash = std::hash<std::uint64_t>()(shape.paramTypes);
    for (const int part : { shape.type, shape.code, shape.digits, shape.width })
        hash = hash * 1000003u ^ std::hash<int>()(part);
    return hash;
}

int RowMeasure::digits(int line)
{
    // 0 to 9 give 1; 123 goes to 12, then 1, giving 3; any negative line gives 1.
    int count = 1;
    for (; line >= 10; line /= 10)
        ++count;
    return count;
}

QSize RowMeasure::measure(
    const Script::Statement& statement, Script::LineType type, int line, int columnWidth)
{
    // The statement's code and number types, the kind of row, the width of
    // its line number and the column's.
    Shape shape { int(type), statement.code, digits(line), columnWidth, 0 };
    static_assert(sizeof shape.paramTypes == sizeof statement.paramTypes, "one byte per slot");
    // The slot types are packed byte for byte into one integer, so equality and hashing cover
    // every slot at once.
    std::memcpy(&shape.paramTypes, statement.paramTypes.data(), sizeof shape.paramTypes);
    auto found = shapes.find(shape);
    if (found != shapes.end())
        return found->second;
    // A full cache is dropped whole, then refills as rows are measured again.
    if (shapes.size() >= SHAPE_CACHE_LIMIT)
        shapes.clear();
    return shapes[shape] = measureAnew(statement, type, line, columnWidth);
}

QSize RowMeasure::measureAnew(
    const Script::Statement& statement, Script::LineType type, int line, int columnWidth)
{
    TokensWidget* row = rows[type];
    row->setLine(line, line + 2);
    const Script::Tokens tokens
        = type == Script::LINE_IF ? Script::tokenizeCondition(statement) : Script::tokenizeAction(statement);
    std::vector<QLayoutItem*> items;
    for (const Script::Token& token : tokens) {
        const Piece piece = token.kind == Script::TOKEN_TEXT ? textPiece(token.text)
            : token.kind == Script::TOKEN_OBJ                ? objectPiece()
                                                             : numberPiece(token.numType);
        items.push_back(new PieceItem(piece.hint, piece.minimum));
    }
    row->layOutWith(items);
    // A piece wider than the column raises the row's least width above it, and the height is then
    // taken at that wider width.
    const int width = std::max(columnWidth, row->minimumWidth());
    return { width, heightOf(row, width) };
}
