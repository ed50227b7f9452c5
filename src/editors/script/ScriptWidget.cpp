#include "ScriptWidget.h"
#include "ui_ScriptWidget.h"

#include "DialogNewStatement.h"
#include "RowsInView.h"
#include "SaveQuestions.h"
#include "TokensWidget.h"
#include "WheelGuard.h"

#include <QMessageBox>
#include <QScrollBar>

#include <vector>

using arcanum::Script;

namespace {

const QString NO_SCRIPT = QStringLiteral("No script");
constexpr int FILLER_HEIGHT = 1200;

} // namespace

ScriptWidget::ScriptWidget(QWidget* parent)
    : EditorTab(parent)
    , ui(std::make_unique<Ui::ScriptWidget>())
    , rowsInView(nullptr)
{
    installWheelGuard();
    ui->setupUi(this);
    ui->gridLayout->setContentsMargins(0, 0, 0, 0);
    ui->gridLayout->setSpacing(0);
    rowsInView = new RowsInView(ui->scrollArea);
    updateControls();
}

// The rows go with the column after this; nothing may show them meanwhile.
ScriptWidget::~ScriptWidget()
{
    rowsInView->clear();
}

bool ScriptWidget::loadScript(const QString& path)
{
    clear();
    if (!script.load(path)) {
        // A refused file leaves nothing of the one shown before it.
        const QString reason = script.errorString();
        script.clear();
        setModified(false);
        updateHeader();
        QMessageBox::warning(this, tr("Script"), tr("The script could not be opened.\n%1").arg(reason));
        return false;
    }
    setModified(false);
    updateCode();
    updateHeader();
    if (!script.shortfall().isEmpty())
        QMessageBox::warning(this, tr("Script"),
            tr("The script is incomplete: what the file lacks is shown as zeros, and saving writes those "
               "zeros into the file.\n%1")
                .arg(script.shortfall()));
    return true;
}

void ScriptWidget::clear()
{
    removeRows(nullptr);
    script.clear();
}

void ScriptWidget::updateControls()
{
    const bool loaded = script.id != -1;
    ui->labelHeader->setText(loaded ? QString::number(script.id) : NO_SCRIPT);
    ui->editDesc->setEnabled(loaded);
    ui->buttonNewDO->setEnabled(loaded);
    ui->buttonNewIF->setEnabled(loaded);
    ui->buttonSave->setEnabled(loaded && isModified() && !ui->checkReadOnly->isChecked());
    ui->checkReadOnly->setEnabled(true);
}

void ScriptWidget::updateHeader()
{
    if (script.id == -1)
        ui->editDesc->clear();
    else
        ui->editDesc->setText(QString::fromLatin1(script.header.getDesc().c_str()));
}

void ScriptWidget::setModified(bool value)
{
    setModifiedFlag(value);
    updateControls();
}

// The rows leave the layout at once. A row whose own signal asked for the
// rebuild is still delivering it, so that one is deleted only once control is
// back in the event loop; the others go now.
void ScriptWidget::removeRows(TokensWidget* asking)
{
    // Hidden, the column is not laid out and repainted for each row leaving.
    QWidget* column = ui->scrollAreaWidgetContents;
    const bool shown = !column->isHidden();
    column->hide();
    // Every item leaves the grid before any row is deleted, so that no row's
    // going makes the grid search the rows still in it.
    std::vector<QWidget*> retired;
    while (QLayoutItem* item = ui->gridLayout->takeAt(ui->gridLayout->count() - 1)) {
        if (item->widget())
            retired.push_back(item->widget());
        delete item;
    }
    for (QWidget* widget : retired) {
        if (widget == asking) {
            widget->hide();
            widget->disconnect(this);
            widget->deleteLater();
        } else {
            delete widget;
        }
    }
    rowsInView->clear();
    tokenWidgets.clear();
    column->setVisible(shown);
}

// Rows fill the one-column grid top to bottom; the filler goes after them.
// Each is made in the column itself, so adding it to the grid moves nothing.
void ScriptWidget::addRow(
    const Script::Tokens& tokens, int line, Script::LineType type, int lineCount, bool readOnly)
{
    auto* row = new TokensWidget(ui->scrollAreaWidgetContents);
    if (readOnly)
        row->setEnabled(false);
    row->setTokens(tokens, line, type, lineCount);
    ui->gridLayout->addWidget(row, int(tokenWidgets.size()), 0);
    connect(row, &TokensWidget::tokenChanged, this, &ScriptWidget::onTokenChanged);
    connect(row, &TokensWidget::lineToChange, this, &ScriptWidget::onLineToChange);
    if (type == Script::LINE_DO || type == Script::LINE_IF) {
        connect(row, &TokensWidget::lineToUp, this, &ScriptWidget::onLineToUp);
        connect(row, &TokensWidget::lineToDelete, this, &ScriptWidget::onLineToDelete);
        connect(row, &TokensWidget::lineToDown, this, &ScriptWidget::onLineToDown);
    }
    tokenWidgets.push_back(row);
}

void ScriptWidget::updateCode()
{
    rebuildRows(nullptr);
}

// A row added to a shown column makes the toolkit lay the whole column out
// again, so a script would cost more per line the longer it is. The column
// is hidden while the rows are built and shown once, laid out once. On screen,
// only the rows near the view are shown at first, the others as they come
// near it.
void ScriptWidget::rebuildRows(TokensWidget* asking)
{
    QWidget* column = ui->scrollAreaWidgetContents;
    QScrollBar* scroll = ui->scrollArea->verticalScrollBar();
    const int place = scroll->value();
    column->hide();
    removeRows(asking);
    const bool onScreen = ui->scrollArea->isVisible();
    const bool readOnly = ui->checkReadOnly->isChecked();
    const int lineCount = int(script.lines.size());
    for (int i = 0; i < lineCount; ++i) {
        const Script::Line& line = script.lines[std::size_t(i)];
        if (line.condition.code != 0) {
            addRow(Script::tokenizeCondition(line.condition), i, Script::LINE_IF, lineCount, readOnly);
            addRow(Script::tokenizeAction(line.thenAction), i, Script::LINE_THEN, lineCount, readOnly);
            addRow(Script::tokenizeAction(line.elseAction), i, Script::LINE_ELSE, lineCount, readOnly);
        } else {
            addRow(Script::tokenizeAction(line.thenAction), i, Script::LINE_DO, lineCount, readOnly);
        }
        // Each new widget leaves an event waiting for it, and the toolkit looks
        // through all waiting events whenever a layout asks to be redone:
        // delivered line by line, they never pile up.
        QCoreApplication::sendPostedEvents();
    }
    auto* filler = new QWidget(column);
    filler->setMinimumHeight(FILLER_HEIGHT);
    ui->gridLayout->addWidget(filler, int(tokenWidgets.size()), 0);
    if (onScreen)
        rowsInView->hold(std::vector<QWidget*>(tokenWidgets.begin(), tokenWidgets.end()));
    // The scroll area sizes the column for its new rows now, so that it is
    // laid out once, at its size, when shown; and the view goes back to
    // where it was while the column was empty.
    ui->scrollArea->setWidgetResizable(true);
    scroll->setValue(place);
    column->show();
    rowsInView->showNearView();
    updateControls();
}

bool ScriptWidget::addIF(Script::Ifcode code)
{
    return lineEdited(script.addCondition(code));
}

bool ScriptWidget::addDO(Script::Opcode code)
{
    return lineEdited(script.addAction(code));
}

void ScriptWidget::on_buttonNewDO_pressed()
{
    DialogNewStatement chooser(DialogNewStatement::ACTIONS, this);
    if (chooser.exec() == QDialog::Accepted)
        addDO(chooser.opcode);
}

void ScriptWidget::on_buttonNewIF_pressed()
{
    DialogNewStatement chooser(DialogNewStatement::CONDITIONS, this);
    if (chooser.exec() == QDialog::Accepted)
        addIF(chooser.ifcode);
}

void ScriptWidget::on_editDesc_textEdited(const QString& text)
{
    script.header.setDesc(text.toLatin1().toStdString());
    setModified(true);
}

void ScriptWidget::on_checkReadOnly_stateChanged(int)
{
    updateCode();
}

void ScriptWidget::on_buttonSave_clicked()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Save"), QStringLiteral("Overwrite file?"),
        QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    script.header.setDesc(ui->editDesc->text().toLatin1().toStdString());
    // Unsaved edits stay marked as unsaved until the file really holds them.
    QString reason;
    const arcanum::SaveStatus status = saveAsking(script.fileName,
        [&](arcanum::SaveConsent consent) { return script.save(script.fileName, consent, &reason); });
    if (status == arcanum::SaveStatus::Saved)
        setModified(false);
    else if (status == arcanum::SaveStatus::Failed)
        QMessageBox::warning(this, tr("Save"), tr("The script was not saved.\n%1").arg(reason));
}

void ScriptWidget::onTokenChanged(TokensWidget* row)
{
    Script::Statement* statement = script.getStatement(row->getLine(), row->getlineType());
    if (!statement)
        return;
    Script::unloadTokens(row->getTokens(), *statement);
    setModified(true);
}

void ScriptWidget::onLineToChange(TokensWidget* row)
{
    Script::Statement* statement = script.getStatement(row->getLine(), row->getlineType());
    if (!statement)
        return;
    const bool condition = row->getlineType() == Script::LINE_IF;
    DialogNewStatement chooser(
        condition ? DialogNewStatement::CONDITIONS : DialogNewStatement::ACTIONS, this);
    if (chooser.exec() == QDialog::Accepted) {
        statement->code = condition ? chooser.ifcode : chooser.opcode;
        statement->clearParameters();
        setModified(true);
    }
    if (isModified())
        rebuildRows(row);
}

bool ScriptWidget::lineEdited(bool changed, TokensWidget* asking)
{
    if (changed)
        setModified(true);
    rebuildRows(asking);
    return changed;
}

void ScriptWidget::onLineToUp(TokensWidget* row)
{
    lineEdited(script.moveLineUp(row->getLine()), row);
}

void ScriptWidget::onLineToDelete(TokensWidget* row)
{
    lineEdited(script.deleteLine(row->getLine()), row);
}

void ScriptWidget::onLineToDown(TokensWidget* row)
{
    lineEdited(script.moveLineDown(row->getLine()), row);
}

void ScriptWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
