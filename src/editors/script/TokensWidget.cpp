#include "TokensWidget.h"
#include "ui_TokensWidget.h"

#include "DialogNumType.h"
#include "FlowLayout.h"
#include "LineToolsWidget.h"
#include "RowResources.h"
#include "TokenEditorNum.h"
#include "TokenEditorObj.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOption>
#include <QToolButton>

using arcanum::Script;
using token_controls::TokenEditorNum;
using token_controls::TokenEditorObj;

namespace {

constexpr int LINE_LABEL_WIDTH = 40;
constexpr int TYPE_LABEL_WIDTH = 40;

// A line as a QFrame of this shape and shadow draws it over rect.
void drawLine(QPainter& painter, const QWidget* row, const QRect& rect, QFrame::Shape shape,
    QStyle::StateFlag shadow, int lineWidth, int midLineWidth)
{
    QStyleOptionFrame option;
    option.initFrom(row);
    option.rect = rect;
    option.frameShape = shape;
    option.state |= shadow;
    option.lineWidth = lineWidth;
    option.midLineWidth = midLineWidth;
    painter.save();
    painter.setClipRect(rect);
    row->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, row);
    painter.restore();
}

} // namespace

TokensWidget::TokensWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TokensWidget>())
    , typeLabel(nullptr)
    , lineTools(nullptr)
    , lineIndex(0)
    , lineType(Script::LINE_DO)
{
    // Every row looks alike: one palette and one font of each kind serve
    // them all instead of a set built for each row. The palette comes first,
    // so that the row's widgets are made with it rather than changed to it.
    setPalette(row_resources::rowPalette());
    ui->setupUi(this);
    ui->labelLine->setFont(row_resources::lineNumberFont());
    ui->frame->setFont(row_resources::statementFont());
    ui->frame->setLayout(new FlowLayout(0));
}

TokensWidget::~TokensWidget() = default;

void TokensWidget::setTokens(Script::Tokens newTokens, int line, Script::LineType type, int lineCount)
{
    tokens = std::move(newTokens);
    lineType = type;
    addTypeLabel();
    addTokenWidgets();
    // After the parameters, so that Tab reaches them in the order the row
    // reads: a new widget comes last in the focus chain.
    if (type == Script::LINE_DO || type == Script::LINE_IF)
        addLineTools();
    setLine(line, lineCount);
    ui->labelLine->setMinimumWidth(LINE_LABEL_WIDTH);
}

void TokensWidget::setLine(int line, int lineCount)
{
    lineIndex = line;
    const bool firstRow = lineType == Script::LINE_DO || lineType == Script::LINE_IF;
    if (firstRow)
        ui->labelLine->setText(QString::number(lineIndex));
    else
        ui->labelLine->clear();
    if (lineTools) {
        lineTools->buttonUp()->setEnabled(lineIndex != 0);
        lineTools->buttonDown()->setEnabled(lineIndex < lineCount - 1);
    }
}

QWidget* TokensWidget::statementFrame() const
{
    return ui->frame;
}

void TokensWidget::layOutWith(const std::vector<QLayoutItem*>& items)
{
    QLayout* flow = ui->frame->layout();
    while (QLayoutItem* old = flow->takeAt(0))
        delete old;
    for (QLayoutItem* item : items)
        flow->addItem(item);
    // From the frame up, as showing a real row does.
    flow->invalidate();
    flow->activate();
    layout()->invalidate();
    layout()->activate();
}

// Only the label the row shows is made: a DO row has none.
void TokensWidget::addTypeLabel()
{
    if (lineType == Script::LINE_DO)
        return;
    typeLabel = new token_controls::SharedHintLabel(this, typeText());
    typeLabel->setObjectName(lineType == Script::LINE_IF ? QStringLiteral("labelIf")
            : lineType == Script::LINE_THEN              ? QStringLiteral("labelThen")
                                                         : QStringLiteral("labelElse"));
    typeLabel->setFont(row_resources::lineTypeFont());
    typeLabel->setFixedWidth(TYPE_LABEL_WIDTH);
    typeLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    // After the line number and its separator, before the statement.
    ui->horizontalLayout->insertWidget(2, typeLabel);
}

QString TokensWidget::typeText() const
{
    return lineType == Script::LINE_IF ? tr("IF  ") : lineType == Script::LINE_THEN ? tr("THEN") : tr("ELSE");
}

void TokensWidget::addLineTools()
{
    lineTools = new LineToolsWidget(this);
    // Acting on press, not release, like the editor's DO and IF buttons.
    connect(lineTools->buttonUp(), &QToolButton::pressed, this, &TokensWidget::onLineUp);
    connect(lineTools->buttonDelete(), &QToolButton::pressed, this, &TokensWidget::onLineDelete);
    connect(lineTools->buttonDown(), &QToolButton::pressed, this, &TokensWidget::onLineDown);
    ui->horizontalLayout->addWidget(lineTools);
}

// Each editor is connected only after its value is set, so filling the row
// reports no edit. Every widget is made in the frame that shows it, so adding
// it to the flow layout moves nothing.
void TokensWidget::addTokenWidgets()
{
    QWidget* frame = ui->frame;
    QLayout* flow = frame->layout();
    int index = 0;
    for (const Script::Token& token : tokens) {
        if (token.kind == Script::TOKEN_TEXT) {
            flow->addWidget(new token_controls::TextPiece(QString::fromLatin1(token.text.c_str()), frame));
        } else if (token.kind == Script::TOKEN_OBJ) {
            auto* editor = new TokenEditorObj(index++, frame);
            editor->setCurrentIndex(token.value);
            connect(editor, &QComboBox::currentIndexChanged, this, &TokensWidget::onObjChanged);
            flow->addWidget(editor);
        } else { // numbers, and line numbers shown the same way
            auto* editor = new TokenEditorNum(index++, token.numType, token.value, frame);
            connect(editor->valueSpin, &QSpinBox::valueChanged, this, &TokensWidget::onNumChanged);
            connect(editor->typeButton, &QToolButton::clicked, this, &TokensWidget::onNumButtonClicked);
            flow->addWidget(editor);
        }
    }
}

Script::Token* TokensWidget::parameter(int index)
{
    int count = 0;
    for (Script::Token& token : tokens) {
        if (token.kind == Script::TOKEN_TEXT)
            continue;
        if (count++ == index)
            return &token;
    }
    return nullptr;
}

Script::Token* TokensWidget::parameterOf(const token_controls::Indexed* editor)
{
    return editor ? parameter(editor->index) : nullptr;
}

// The number editor whose spin box or button sent the signal.
TokenEditorNum* TokensWidget::numEditor() const
{
    return dynamic_cast<TokenEditorNum*>(sender() ? sender()->parent() : nullptr);
}

void TokensWidget::onNumChanged(int value)
{
    Script::Token* token = parameterOf(numEditor());
    if (!token)
        return;
    token->value = value;
    emit tokenChanged(this);
}

void TokensWidget::onNumButtonClicked()
{
    TokenEditorNum* editor = numEditor();
    Script::Token* token = parameterOf(editor);
    if (!token)
        return;
    DialogNumType chooser(editor->numType, nullptr);
    if (chooser.exec() != QDialog::Accepted)
        return;
    editor->setNumType(chooser.numType);
    token->numType = chooser.numType;
    emit tokenChanged(this);
}

void TokensWidget::onObjChanged(int index)
{
    Script::Token* token = parameterOf(dynamic_cast<TokenEditorObj*>(sender()));
    if (!token)
        return;
    token->value = index;
    emit tokenChanged(this);
}

void TokensWidget::onLineUp()
{
    emit lineToUp(this);
}

void TokensWidget::onLineDelete()
{
    emit lineToDelete(this);
}

void TokensWidget::onLineDown()
{
    emit lineToDown(this);
}

void TokensWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        if (typeLabel)
            typeLabel->setText(typeText());
    }
}

// The separator after the line number and the line under the row are drawn
// in their places rather than made as two frame widgets per row.
void TokensWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawLine(painter, this, ui->separatorSpace->geometry(), QFrame::VLine, QStyle::State_Sunken, 1, 0);
    drawLine(painter, this, ui->bottomSpace->geometry(), QFrame::HLine, QStyle::State_None, 0, 2);
}

void TokensWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit lineToChange(this);
}
