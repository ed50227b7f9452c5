/*
 * Keeps the PC line editor in step with a working copy of the line, in the same way as the NPC
 * editor: fill under updating, then wasModified copies every control into the copy on each change.
 * It also edits gender, intelligence, response line and tests. A fourth or response group that was
 * kept as read stays so until the user sets its control, and setGroupAnew then drops it from the
 * kept parts and refreshes the note. Intelligence is split between a type combo that gives the
 * sign and a NumberBox that holds the magnitude.
 */
#include "DlgPcLineEditWidget.h"

#include "DialogueWidgetText.h"
#include "SignedChoice.h"
#include "TypedLineBreaks.h"

#include <QScopedValueRollback>
#include <QtDebug>

using arcanum::DialogueFileNew;
namespace rows = dialogue_rows;

namespace {

// Positions of comboGender's items: "Both", "Female", "Male".
constexpr int GENDER_POSITION_OFFSET = 1;
// Positions of comboIntType's items.
constexpr int MINIMUM_INTELLIGENCE = 0;
// getIntelligence treats only this position as a maximum, so any other index reads as a minimum.
constexpr int MAXIMUM_INTELLIGENCE = 1;

} // namespace

DlgPcLineEditWidget::DlgPcLineEditWidget(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    // The choice carries the sign: the box takes the size alone. Connected
    // before the editor hears of the choice.
    ui.spinIntelligence->carrySignIn(ui.comboIntType);
    // A new type drops a number held beyond the box's range, so getIntelligence then reads the
    // box's own value under the new sign.
    connect(ui.comboIntType, &QComboBox::currentIndexChanged, ui.spinIntelligence,
        &NumberBox::forgetNumberBeyond);
    keptAsRead = addKeptAsReadLabel(this, ui.gridLayout);
    rows::keepPagesWhole(ui.toolBox);
    breakLinesOnShiftEnter(ui.text);
    // This is connected ahead of wasModified below, so the copy never takes a "}".
    connect(ui.text, &QPlainTextEdit::textChanged, this, [this] { dropGroupEnds(ui.text); });
    // A group kept as read is written from its control once the user sets it.
    connect(ui.spinResponse, &QSpinBox::valueChanged, this,
        [this] { setGroupAnew(DialogueFileNew::RESPONSE_GROUP); });
    // Both intelligence controls write the fourth group, so changing either one releases it.
    connect(ui.comboIntType, &QComboBox::currentIndexChanged, this,
        [this] { setGroupAnew(DialogueFileNew::FOURTH_GROUP); });
    connect(ui.spinIntelligence, &QSpinBox::valueChanged, this,
        [this] { setGroupAnew(DialogueFileNew::FOURTH_GROUP); });
    // These come after the setGroupAnew connections, so a group is released before
    // applyChangesToData writes the control's value into the copy.
    connect(ui.text, &QPlainTextEdit::textChanged, this, &DlgPcLineEditWidget::wasModified);
    connect(ui.comboGender, &QComboBox::currentIndexChanged, this, &DlgPcLineEditWidget::wasModified);
    connect(ui.spinResponse, &QSpinBox::valueChanged, this, &DlgPcLineEditWidget::wasModified);
    connect(ui.comboIntType, &QComboBox::currentIndexChanged, this, &DlgPcLineEditWidget::wasModified);
    connect(ui.spinIntelligence, &QSpinBox::valueChanged, this, &DlgPcLineEditWidget::wasModified);
    connect(ui.spinLineNumber, &QSpinBox::valueChanged, this, &DlgPcLineEditWidget::lineNumberChanged);
    // The editor stays disabled until fillWithData gives it a line, so wasModified never meets a
    // null line from a control.
    setEnabled(false);
}

DlgPcLineEditWidget::~DlgPcLineEditWidget()
{
    rows::clear(testWidgets);
    rows::clear(resultWidgets);
}

rows::Area DlgPcLineEditWidget::testsArea()
{
    // The tests area offers every test kind, and its rows' add and remove requests reach the test
    // slots.
    return { ui.testsArea, ui.verticalLayout_2, ui.addTests, &arcanum::dlg::test::ALL_TESTS,
        rows::connectingTo(
            this, &DlgPcLineEditWidget::addTestWidgetAfter, &DlgPcLineEditWidget::removeTestWidget) };
}

rows::Area DlgPcLineEditWidget::resultsArea()
{
    // The results area offers the PC result kinds and is wired to the result slots.
    return { ui.resultsArea, ui.verticalLayout, ui.addResults, &arcanum::dlg::result::ALL_PC_RESULTS,
        rows::connectingTo(
            this, &DlgPcLineEditWidget::addResultWidgetAfter, &DlgPcLineEditWidget::removeResultWidget) };
}

void DlgPcLineEditWidget::fillWithData(DialogueFileNew::PCLinePtr p)
{
    if (!p) {
        qWarning("DlgPcLineEditWidget::fillWithData():data == NULL");
        return;
    }
    rows::clear(testWidgets);
    rows::clear(resultWidgets);
    originalLine = p;
    // This is a deep copy; originalLine stays as read for holdsChange and reset.
    line = DialogueFileNew::PCLinePtr(new DialogueFileNew::PCLine(*p));
    {
        // Besides silencing wasModified, updating keeps setGroupAnew from releasing a kept group
        // just because filling set its control.
        QScopedValueRollback<bool> filling(updating, true);
        ui.spinLineNumber->setValue(line->number);
        ui.text->setPlainText(line->text);
        // A gender outside the known range leaves the combo at its previous index, showing the
        // previous line's gender.
        setGender(line->gender);
        ui.spinResponse->setValue(line->response);
        setIntelligence(line->intelligence);
        rows::fill(testWidgets, testsArea(), line->tests.items);
        rows::fill(resultWidgets, resultsArea(),
            line->results ? line->results->items : QList<arcanum::dlg::TestOrResultData>());
    }
    // Reset so that holdsChange does not count edits made to the previous line.
    modified = false;
    setEnabled(true);
    allowEditsThatAreKept();
    showWhatIsKeptAsRead();
}

// A line that can only be written back whole, and a field of tests or
// results that did not parse, are written as read whatever the controls
// hold: their controls take no edits that would be thrown away.
void DlgPcLineEditWidget::allowEditsThatAreKept()
{
    const bool rebuildable = line->canBeRebuilt();
    for (QWidget* control : { static_cast<QWidget*>(ui.text), static_cast<QWidget*>(ui.comboGender),
             static_cast<QWidget*>(ui.spinResponse), static_cast<QWidget*>(ui.comboIntType),
             static_cast<QWidget*>(ui.spinIntelligence) })
        control->setEnabled(rebuildable);
    // Tests and results that failed to parse disable only their own areas.
    ui.testsArea->setEnabled(rebuildable && !line->tests.errors);
    ui.resultsArea->setEnabled(rebuildable && !(line->results && line->results->errors));
}

void DlgPcLineEditWidget::showWhatIsKeptAsRead()
{
    QStringList notes;
    if (!line->canBeRebuilt()) {
        // Only the first error message is shown; value(0) gives an empty string when there is
        // none.
        notes << tr("This line could not be read and is kept as written; it cannot be edited here (%1).")
                     .arg(line->errors->messages.value(0));
    } else {
        if (line->keepsGroupAsRead(DialogueFileNew::FOURTH_GROUP))
            notes << tr("Intelligence kept as written (%1) until you change it.")
                         .arg(groupAsShown(line->errors->groupsAsRead.value(DialogueFileNew::FOURTH_GROUP)));
        if (line->keepsGroupAsRead(DialogueFileNew::RESPONSE_GROUP))
            notes << tr("Response line kept as written (%1) until you change it.")
                         .arg(
                             groupAsShown(line->errors->groupsAsRead.value(DialogueFileNew::RESPONSE_GROUP)));
        if (line->tests.errors)
            notes << tr("Tests kept as written; they cannot be edited here (%1).")
                         .arg(line->tests.errors->messages.value(0));
        if (line->results && line->results->errors)
            notes << tr("Results kept as written; they cannot be edited here (%1).")
                         .arg(line->results->errors->messages.value(0));
    }
    showKeptAsRead(keptAsRead, notes);
}

void DlgPcLineEditWidget::setGroupAnew(int group)
{
    // Returns while filling, with no line, or when the group is already written from its control,
    // so the notes are rebuilt only on the first change.
    if (updating || !line || !line->keepsGroupAsRead(group))
        return;
    line->dropGroupAsRead(group);
    showWhatIsKeptAsRead();
}

void DlgPcLineEditWidget::applyChangesToData()
{
    // While filling, the controls hold a half-set line that must not overwrite the copy.
    if (updating)
        return;
    if (!line) {
        qWarning("DlgPcLineEditWidget::applyChangesToData(): line == NULL");
        return;
    }
    // An untouched copy is left as read and is never marked edited.
    if (!modified)
        return;
    line->text = editorText(ui.text);
    line->gender = getGender();
    line->intelligence = getIntelligence();
    line->response = ui.spinResponse->value();
    // A field that failed to parse keeps its record and is written back as
    // read, whatever its rows hold.
    line->tests.items = getTests();
    // A line read without a results field gets an empty one made from an empty string, so the rows
    // have somewhere to go.
    if (!line->results)
        line->results = std::make_unique<DialogueFileNew::PCLine::PCResultField>(QString());
    line->results->items = getResults();
    line->markEdited();
}

QList<arcanum::dlg::TestOrResultData> DlgPcLineEditWidget::getTests() const
{
    return rows::values(testWidgets);
}

QList<arcanum::dlg::TestOrResultData> DlgPcLineEditWidget::getResults() const
{
    return rows::values(resultWidgets);
}

DialogueFileNew::Gender DlgPcLineEditWidget::getGender() const
{
    // The position less one: "Both" at position 0 gives -1, and setGender adds the one back.
    return DialogueFileNew::Gender(ui.comboGender->currentIndex() - GENDER_POSITION_OFFSET);
}

void DlgPcLineEditWidget::setGender(DialogueFileNew::Gender gender)
{
    if (gender >= DialogueFileNew::GENDER_BOTH && gender <= DialogueFileNew::GENDER_MALE)
        ui.comboGender->setCurrentIndex(gender + GENDER_POSITION_OFFSET);
}

int DlgPcLineEditWidget::getIntelligence() const
{
    // number() rather than value() returns a magnitude held beyond the box's range, so the stored
    // value comes back unchanged.
    return arcanum::dlg::fromChoiceAndMagnitude(
        ui.comboIntType->currentIndex() == MAXIMUM_INTELLIGENCE, ui.spinIntelligence->number());
}

// Every intelligence is shown and given back as the file holds it, the
// lowest int's magnitude too.
void DlgPcLineEditWidget::setIntelligence(int value)
{
    const arcanum::dlg::ChoiceAndMagnitude shown = arcanum::dlg::toChoiceAndMagnitude(value);
    ui.comboIntType->setCurrentIndex(shown.second ? MAXIMUM_INTELLIGENCE : MINIMUM_INTELLIGENCE);
    // setNumber keeps a magnitude beyond the box's int range as it stands, where setValue would
    // clamp it.
    ui.spinIntelligence->setNumber(shown.magnitude);
}

void DlgPcLineEditWidget::wasModified()
{
    if (updating) {
        qDebug("wasModified: updating");
        return;
    }
    modified = true;
    qDebug("modified");
    // Each edit is copied at once, so getLine matches the controls after any change.
    applyChangesToData();
    emit wasModifiedSignal();
}

void DlgPcLineEditWidget::lineNumberChanged(int value)
{
    emit newLineNumber(value);
}

void DlgPcLineEditWidget::on_buttonReset_clicked()
{
    // Refills from the file's line, discarding the working copy and its edits.
    fillWithData(originalLine);
    emit lineRestored();
}

bool DlgPcLineEditWidget::holdsChange() const
{
    // Compares the written text, so an edit typed and then undone gives false even though modified
    // stays true.
    return modified && line && originalLine
        && line->getCompleteLineText() != originalLine->getCompleteLineText();
}

void DlgPcLineEditWidget::addTestWidgetAfter(int count)
{
    // wasModified runs only when a test row was actually inserted.
    if (rows::insertAfter(testWidgets, testsArea(), count))
        wasModified();
}

void DlgPcLineEditWidget::removeTestWidget(int count)
{
    qDebug("removetestWidget");
    // wasModified runs only when remove reports success.
    if (rows::remove(testWidgets, testsArea(), count, "remove testWidget out of range"))
        wasModified();
}

void DlgPcLineEditWidget::addResultWidgetAfter(int count)
{
    if (rows::insertAfter(resultWidgets, resultsArea(), count))
        wasModified();
}

void DlgPcLineEditWidget::removeResultWidget(int count)
{
    qDebug("removeResultsWidget");
    if (rows::remove(resultWidgets, resultsArea(), count, "remove resultWidget out of range"))
        wasModified();
}

void DlgPcLineEditWidget::on_addTests_clicked()
{
    // The button is hidden before the first test row is added through the rows' own add path.
    ui.addTests->hide();
    addTestWidgetAfter(-1);
}

void DlgPcLineEditWidget::on_addResults_clicked()
{
    // The same applies to results: the button goes, then the first row is added.
    ui.addResults->hide();
    addResultWidgetAfter(-1);
}
