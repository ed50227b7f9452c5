#include "ScriptWidget.h"
#include "ui_ScriptWidget.h"

#include "DialogNewStatement.h"
#include "FocusGuard.h"
#include "SaveQuestions.h"
#include "StatementColumn.h"
#include "TokensWidget.h"
#include "WheelGuard.h"

#include <QMessageBox>
#include <QValidator>

#include <algorithm>
#include <cstring>

using arcanum::Script;

namespace {

const QString NO_SCRIPT = QStringLiteral("No script");

// The description as the box shows it: the header's text up to its first
// NUL, cut to what the box holds.
QString shownDescription(const Script::Header& header, int boxLength)
{
    return QString::fromLatin1(header.getDesc().c_str()).left(boxLength);
}

// Takes the text the description field can hold: 8-bit characters without
// NUL. It keeps what it last refused, for the tab to say why.
class DescriptionValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        refused.clear();
        for (const char32_t c : input.toUcs4())
            if ((c == 0 || c > 0xFF) && !refused.contains(c))
                refused << c;
        return refused.isEmpty() ? Acceptable : Invalid;
    }

    // The characters the file cannot hold in the text last validated, each
    // once: none when that text was taken.
    const QList<char32_t>& lastRefused() const { return refused; }

private:
    mutable QList<char32_t> refused;
};

QString refusalNotice(const QList<char32_t>& refused)
{
    constexpr int SHOWN = 3;
    QStringList named;
    for (const char32_t c : refused.mid(0, SHOWN))
        named << (QChar::isPrint(c) ? QString("\"%1\"").arg(QString::fromUcs4(&c, 1))
                                    : QString("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    QString characters = named.join(", ");
    const qsizetype more = refused.size() - SHOWN;
    if (more == 1)
        characters = ScriptWidget::tr("%1 and 1 other").arg(characters);
    else if (more > 1)
        characters = ScriptWidget::tr("%1 and %2 others").arg(characters).arg(more);
    return ScriptWidget::tr(
        "The description cannot hold %1: a script file stores it in 8-bit (Latin-1) characters only.")
        .arg(characters);
}

} // namespace

ScriptWidget::ScriptWidget(QWidget* parent)
    : EditorTab(parent)
    , ui(std::make_unique<Ui::ScriptWidget>())
{
    installWheelGuard();
    installFocusGuard();
    ui->setupUi(this);
    // The description is 8-bit text without NUL: a character it cannot hold
    // is not taken, so that the box never shows what Save would not write,
    // and the status bar says why until the next edit or file.
    auto* holdable = new DescriptionValidator(ui->editDesc);
    ui->editDesc->setValidator(holdable);
    connect(ui->editDesc, &QLineEdit::inputRejected, this, [this, holdable] {
        if (!holdable->lastRefused().isEmpty())
            setNotice(refusalNotice(holdable->lastRefused()));
    });
    column = std::make_unique<StatementColumn>(ui->scrollArea, script);
    connect(column.get(), &StatementColumn::rowMade, this, &ScriptWidget::connectRow);
    updateControls();
}

ScriptWidget::~ScriptWidget() = default;

bool ScriptWidget::loadScript(const QString& path)
{
    clear();
    setNotice(QString());
    arcanum::Diagnostic problem;
    if (!script.load(path, &problem)) {
        // A refused file leaves nothing of the one shown before it.
        script.clear();
        keepAsSaved();
        updateHeader();
        QMessageBox::warning(this, tr("Script"), tr("The script could not be opened.\n%1").arg(problem.line));
        return false;
    }
    keepAsSaved();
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
        ui->editDesc->setText(shownDescription(script.header, ui->editDesc->maxLength()));
}

void ScriptWidget::setModified(bool value)
{
    setModifiedFlag(value);
    updateControls();
}

void ScriptWidget::keepAsSaved()
{
    savedBytes = script.toBytes();
    setModified(false);
}

// An edit can also take back earlier ones, leaving nothing a save would
// change; comparing the whole file costs little beside redrawing a row.
void ScriptWidget::noteEdit()
{
    setModified(!script.holdsBytes(savedBytes));
}

Script::Header ScriptWidget::savedHeader() const
{
    Script::Header header;
    std::memcpy(&header, savedBytes.constData(), sizeof header);
    return header;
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
        noteEdit();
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

// The box shows at most 39 characters and nothing after the text's NUL: the
// file's own 40 bytes stay while the box shows what it showed of them.
void ScriptWidget::on_editDesc_textEdited(const QString& text)
{
    const Script::Header saved = savedHeader();
    if (text == shownDescription(saved, ui->editDesc->maxLength()))
        script.header.desc = saved.desc;
    else
        script.header.setDesc(text.toLatin1().toStdString());
    noteEdit();
    if (!noticeText().isEmpty())
        setNotice(QString());
}

void ScriptWidget::on_checkReadOnly_stateChanged(int)
{
    column->setReadOnly(ui->checkReadOnly->isChecked());
    updateControls();
}

void ScriptWidget::on_buttonSave_clicked()
{
    // Unsaved edits stay marked as unsaved until the file really holds them.
    // Every edit of the description is in the model already; setting it from
    // the box again would cut a 40-byte one and clear what follows its NUL.
    const bool saved = saveAsking(this, script.fileName, script.fileStamp(), overwriteQuestion(),
        { tr("Save"), tr("The script was not saved.") },
        [&](arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
            return script.save(script.fileName, consent, problem);
        });
    if (saved)
        keepAsSaved();
}

void ScriptWidget::onTokenChanged(TokensWidget* row)
{
    Script::Statement* statement = script.getStatement(row->getLine(), row->getlineType());
    if (!statement)
        return;
    Script::unloadTokens(row->getTokens(), *statement);
    noteEdit();
}

void ScriptWidget::onLineToChange(TokensWidget* row)
{
    Script::Statement* statement = script.getStatement(row->getLine(), row->getlineType());
    if (!statement)
        return;
    const bool condition = row->getlineType() == Script::LINE_IF;
    DialogNewStatement chooser(
        condition ? DialogNewStatement::CONDITIONS : DialogNewStatement::ACTIONS, this);
    const bool chosen = chooser.exec() == QDialog::Accepted;
    if (chosen) {
        statement->code = condition ? chooser.ifcode : chooser.opcode;
        statement->clearParameters();
        noteEdit();
    }
    // The row is made anew after a choice, which may also take back an
    // earlier one, and whenever the script holds edits, also after a cancel:
    // it then shows what the model holds.
    if (chosen || isModified())
        column->statementReplaced(row->getLine(), row->getlineType(), row);
}

void ScriptWidget::onLineToUp(TokensWidget* row)
{
    const int line = row->getLine();
    if (!script.moveLineUp(line))
        return;
    noteEdit();
    column->linesSwapped(line - 1);
}

void ScriptWidget::onLineToDelete(TokensWidget* row)
{
    const int line = row->getLine();
    if (!script.deleteLine(line))
        return;
    noteEdit();
    column->lineRemoved(line, row);
}

void ScriptWidget::onLineToDown(TokensWidget* row)
{
    const int line = row->getLine();
    if (!script.moveLineDown(line))
        return;
    noteEdit();
    column->linesSwapped(line);
}

// A line edit asks for the width of 17 'x' whatever it holds; the box is
// the one control of its row that grows, so the room asked for it beyond its
// own hint goes to it where the window has that room.
QSize ScriptWidget::sizeHint() const
{
    const QLineEdit* box = ui->editDesc;
    const QFontMetrics metrics = box->fontMetrics();
    const int beyondOwnHint
        = box->maxLength() * metrics.averageCharWidth() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    return EditorTab::sizeHint() + QSize(std::max(0, beyondOwnHint), 0);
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
