/*
 * Keeps the NPC line editor in step with a working copy of the line. fillWithData copies the
 * file's line and fills the controls with updating set, so their change signals are ignored. It
 * then disables the controls whose edits would be written back as read and lists those parts in
 * the note label. Each later text or result-row change goes through wasModified, which sets
 * modified, copies the controls into the copy with applyChangesToData and emits wasModifiedSignal.
 * Reset refills the editor from the file's line.
 */
#include "DlgNpcLineEditWidget.h"

#include "DialogueWidgetText.h"
#include "TypedLineBreaks.h"

#include <QScopedValueRollback>
#include <QtDebug>

using arcanum::DialogueFileNew;
namespace rows = dialogue_rows;

DlgNpcLineEditWidget::DlgNpcLineEditWidget(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    keptAsRead = addKeptAsReadLabel(this, ui.gridLayout_2);
    breakLinesOnShiftEnter(ui.maleText);
    breakLinesOnShiftEnter(ui.femaleText);
    // Generated dialogue and its response line are not editable yet:
    // checkIsGenerated stays disabled, so these controls stay hidden.
    connect(ui.checkIsGenerated, &QCheckBox::toggled, ui.checkDifferentFemale, &QWidget::setVisible);
    connect(ui.checkIsGenerated, &QCheckBox::toggled, ui.frameGoto, &QWidget::setVisible);
    connect(ui.checkIsGenerated, &QCheckBox::toggled, ui.checkHasGoto, &QWidget::setEnabled);
    connect(ui.checkHasGoto, &QCheckBox::toggled, ui.labelResponseLine, &QWidget::setVisible);
    connect(ui.checkHasGoto, &QCheckBox::toggled, ui.labelResponseLine, &QWidget::setEnabled);
    connect(ui.checkHasGoto, &QCheckBox::toggled, ui.spinResponseLine, &QWidget::setVisible);
    connect(ui.checkHasGoto, &QCheckBox::toggled, ui.spinResponseLine, &QWidget::setEnabled);
    // These are connected ahead of wasModified below, so applyChangesToData reads the text already
    // stripped.
    connect(ui.maleText, &QPlainTextEdit::textChanged, this, [this] { dropGroupEnds(ui.maleText); });
    connect(ui.femaleText, &QPlainTextEdit::textChanged, this, [this] { dropGroupEnds(ui.femaleText); });
    connect(ui.maleText, &QPlainTextEdit::textChanged, this, &DlgNpcLineEditWidget::wasModified);
    connect(ui.femaleText, &QPlainTextEdit::textChanged, this, &DlgNpcLineEditWidget::wasModified);
    connect(ui.spinLineNumber, &QSpinBox::valueChanged, this, &DlgNpcLineEditWidget::lineNumberChanged);
    ui.spinResponseLine->hide();
    ui.labelResponseLine->hide();
    ui.checkDifferentFemale->hide();
    ui.frameGoto->hide();
    // The editor stays disabled until fillWithData gives it a line, so no control reaches
    // wasModified while line is null.
    setEnabled(false);
}

DlgNpcLineEditWidget::~DlgNpcLineEditWidget()
{
    rows::clear(resultWidgets);
}

rows::Area DlgNpcLineEditWidget::resultsArea()
{
    // A new Area is built on each call: the results area, its layout, the add button, the result
    // kinds offered to NPC lines, and the insert and remove slots its rows are connected to.
    return { ui.resultsArea, ui.verticalLayout_2, ui.addResults, &arcanum::dlg::result::ALL_NPC_RESULTS,
        rows::connectingTo(
            this, &DlgNpcLineEditWidget::addResultWidgetAfter, &DlgNpcLineEditWidget::removeResultWidget) };
}

void DlgNpcLineEditWidget::fillWithData(DialogueFileNew::NPCLinePtr p)
{
    // A null line leaves the editor showing what it showed before.
    if (!p) {
        qWarning("DlgNpcLineEditWidget::fillWithData():data == NULL");
        return;
    }
    rows::clear(resultWidgets);
    originalLine = p;
    // This is a deep copy: edits go into line, while originalLine stays as read so that
    // holdsChange and reset can compare with it and restore it.
    line = DialogueFileNew::NPCLinePtr(new DialogueFileNew::NPCLine(*p));
    {
        // updating is true only inside this block, so the change signals fired by filling reach
        // wasModified and applyChangesToData as no-ops. The rollback puts back its prior value on
        // leaving the block.
        QScopedValueRollback<bool> filling(updating, true);
        ui.spinLineNumber->setValue(line->number);
        ui.maleText->setPlainText(line->text);
        ui.femaleText->setPlainText(line->femaleText);
        // With no response the spin box keeps the previous line's value; it stays hidden and
        // applyChangesToData never reads it.
        if (line->response)
            ui.spinResponseLine->setValue(*line->response);
        rows::fill(resultWidgets, resultsArea(),
            line->results ? line->results->items : QList<arcanum::dlg::TestOrResultData>());
    }
    // Reset for the new copy: a value left over from the previous line would have holdsChange
    // compare edits that were never made.
    modified = false;
    setEnabled(true);
    allowEditsThatAreKept();
    showWhatIsKeptAsRead();
}

// A line that can only be written back whole, and results that did not
// parse, are written as read whatever the controls hold: their controls
// take no edits that would be thrown away.
void DlgNpcLineEditWidget::allowEditsThatAreKept()
{
    const bool rebuildable = line->canBeRebuilt();
    ui.maleText->setEnabled(rebuildable);
    ui.femaleText->setEnabled(rebuildable);
    // Results with parse errors disable only their own area; the texts stay editable.
    ui.resultsArea->setEnabled(rebuildable && !(line->results && line->results->errors));
}

void DlgNpcLineEditWidget::showWhatIsKeptAsRead()
{
    QStringList notes;
    if (!line->canBeRebuilt()) {
        // Only the first error message is shown; value(0) gives an empty string when the list is
        // empty.
        notes << tr("This line could not be read and is kept as written; it cannot be edited here (%1).")
                     .arg(line->errors->messages.value(0));
    } else {
        // Neither group has a control here: they stay as read.
        if (line->keepsGroupAsRead(DialogueFileNew::FOURTH_GROUP))
            notes << tr("Fourth group kept as written (%1).")
                         .arg(groupAsShown(line->errors->groupsAsRead.value(DialogueFileNew::FOURTH_GROUP)));
        if (line->keepsGroupAsRead(DialogueFileNew::RESPONSE_GROUP))
            notes << tr("Response line kept as written (%1).")
                         .arg(
                             groupAsShown(line->errors->groupsAsRead.value(DialogueFileNew::RESPONSE_GROUP)));
        if (line->results && line->results->errors)
            notes << tr("Results kept as written; they cannot be edited here (%1).")
                         .arg(line->results->errors->messages.value(0));
    }
    showKeptAsRead(keptAsRead, notes);
}

void DlgNpcLineEditWidget::applyChangesToData()
{
    // While filling, the controls hold a half-set line, and copying them now would overwrite the
    // copy with it.
    if (updating)
        return;
    if (!line) {
        qWarning("DlgNpcLineEditWidget::applyChangesToData(): line == NULL");
        return;
    }
    // An untouched copy is left as read, so markEdited is only called on a line the user changed.
    if (!modified)
        return;
    line->text = editorText(ui.maleText);
    line->femaleText = editorText(ui.femaleText);
    // A field that failed to parse keeps its record and is written back as
    // read, whatever its rows hold.
    if (!line->results)
        line->results = std::make_unique<DialogueFileNew::NPCLine::NPCResultField>(QString());
    line->results->items = getResults();
    line->markEdited();
}

QList<arcanum::dlg::TestOrResultData> DlgNpcLineEditWidget::getResults() const
{
    return rows::values(resultWidgets);
}

void DlgNpcLineEditWidget::wasModified()
{
    if (updating) {
        qDebug("wasModified: updating");
        return;
    }
    modified = true;
    // Each edit is copied at once, so getLine holds what the controls show after any change.
    applyChangesToData();
    emit wasModifiedSignal();
}

void DlgNpcLineEditWidget::lineNumberChanged(int value)
{
    emit newLineNumber(value);
}

void DlgNpcLineEditWidget::on_buttonReset_clicked()
{
    // Refills from the file's line, dropping the working copy and every edit in it.
    fillWithData(originalLine);
    emit lineRestored();
}

bool DlgNpcLineEditWidget::holdsChange() const
{
    // Compares the written text, not the flag alone: typing a letter and deleting it leaves
    // modified true but both texts equal, so the result is false.
    return modified && line && originalLine
        && line->getCompleteLineText() != originalLine->getCompleteLineText();
}

void DlgNpcLineEditWidget::addResultWidgetAfter(int count)
{
    // wasModified runs only when insertAfter reports that a row went in.
    if (rows::insertAfter(resultWidgets, resultsArea(), count))
        wasModified();
}

void DlgNpcLineEditWidget::removeResultWidget(int count)
{
    qDebug("removeResultsWidget");
    // wasModified runs only when remove reports success.
    if (rows::remove(resultWidgets, resultsArea(), count, "remove resultWidget out of range"))
        wasModified();
}

void DlgNpcLineEditWidget::on_addResults_clicked()
{
    // The button is hidden before the first row is added through the same path as a row's own add
    // request.
    ui.addResults->hide();
    addResultWidgetAfter(-1);
}
