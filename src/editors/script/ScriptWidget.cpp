#include "ScriptWidget.h"
#include "ui_ScriptWidget.h"

#include "DialogNewStatement.h"
#include "SaveQuestions.h"
#include "StatementColumn.h"
#include "TokensWidget.h"
#include "WheelGuard.h"

#include <QMessageBox>

using arcanum::Script;

namespace {

const QString NO_SCRIPT = QStringLiteral("No script");

} // namespace

ScriptWidget::ScriptWidget(QWidget* parent)
    : EditorTab(parent)
    , ui(std::make_unique<Ui::ScriptWidget>())
{
    installWheelGuard();
    ui->setupUi(this);
    column = std::make_unique<StatementColumn>(ui->scrollArea, script);
    connect(column.get(), &StatementColumn::rowMade, this, &ScriptWidget::connectRow);
    updateControls();
}

ScriptWidget::~ScriptWidget() = default;

bool ScriptWidget::loadScript(const QString& path)
{
    clear();
    arcanum::Diagnostic problem;
    if (!script.load(path, &problem)) {
        // A refused file leaves nothing of the one shown before it.
        script.clear();
        setModified(false);
        updateHeader();
        QMessageBox::warning(this, tr("Script"), tr("The script could not be opened.\n%1").arg(problem.line));
        return false;
    }
    setModified(false);
    updateCode();
    updateHeader();
    if (!problem.isEmpty())
        QMessageBox::warning(this, tr("Script"),
            tr("The script is incomplete: what the file lacks is shown as zeros, and saving writes those "
               "zeros into the file.\n%1")
                .arg(problem.line));
    return true;
}

void ScriptWidget::clear()
{
    column->clear();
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

void ScriptWidget::connectRow(TokensWidget* row)
{
    connect(row, &TokensWidget::tokenChanged, this, &ScriptWidget::onTokenChanged);
    connect(row, &TokensWidget::lineToChange, this, &ScriptWidget::onLineToChange);
    const Script::LineType type = row->getlineType();
    if (type == Script::LINE_DO || type == Script::LINE_IF) {
        connect(row, &TokensWidget::lineToUp, this, &ScriptWidget::onLineToUp);
        connect(row, &TokensWidget::lineToDelete, this, &ScriptWidget::onLineToDelete);
        connect(row, &TokensWidget::lineToDown, this, &ScriptWidget::onLineToDown);
    }
}

void ScriptWidget::updateCode()
{
    column->rebuild(ui->checkReadOnly->isChecked());
    updateControls();
}

bool ScriptWidget::addIF(Script::Ifcode code)
{
    return lineAppended(script.addCondition(code));
}

bool ScriptWidget::addDO(Script::Opcode code)
{
    return lineAppended(script.addAction(code));
}

bool ScriptWidget::lineAppended(bool accepted)
{
    if (accepted) {
        setModified(true);
        column->lineAppended();
    }
    return accepted;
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
    column->setReadOnly(ui->checkReadOnly->isChecked());
    updateControls();
}

void ScriptWidget::on_buttonSave_clicked()
{
    // Unsaved edits stay marked as unsaved until the file really holds them.
    const bool saved = saveAsking(this, script.fileName, script.fileStamp(), overwriteQuestion(),
        { tr("Save"), tr("The script was not saved.") },
        [&](arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
            script.header.setDesc(ui->editDesc->text().toLatin1().toStdString());
            return script.save(script.fileName, consent, problem);
        });
    if (saved)
        setModified(false);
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
    // The row is made anew whenever the script holds edits, also after a
    // cancel: it then shows what the model holds.
    if (isModified())
        column->statementReplaced(row->getLine(), row->getlineType(), row);
}

void ScriptWidget::onLineToUp(TokensWidget* row)
{
    const int line = row->getLine();
    if (!script.moveLineUp(line))
        return;
    setModified(true);
    column->linesSwapped(line - 1);
}

void ScriptWidget::onLineToDelete(TokensWidget* row)
{
    const int line = row->getLine();
    if (!script.deleteLine(line))
        return;
    setModified(true);
    column->lineRemoved(line, row);
}

void ScriptWidget::onLineToDown(TokensWidget* row)
{
    const int line = row->getLine();
    if (!script.moveLineDown(line))
        return;
    setModified(true);
    column->linesSwapped(line);
}

void ScriptWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    // The rows' sizes were measured in the font and style they had.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && column)
        column->restyle();
}
