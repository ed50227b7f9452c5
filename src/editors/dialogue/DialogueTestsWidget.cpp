#include "DialogueTestsWidget.h"
#include "ui_DialogueTestsWidget.h"

#include "SignedChoice.h"

#include <QEvent>
#include <QScopedValueRollback>

using arcanum::dlg::RowControls;
using arcanum::dlg::TestOrResultData;
using arcanum::dlg::TestOrResultGuiSettings;
using arcanum::dlg::TestOrResultList;
using arcanum::dlg::TestOrResultType;

DialogueTestsWidget::DialogueTestsWidget(QWidget* parent, int index, const TestOrResultList* catalogue)
    : DialogueTestsWidget(parent, index, catalogue, TestOrResultData { catalogue->value(0), 0, 0 })
{
}

DialogueTestsWidget::DialogueTestsWidget(
    QWidget* parent, int index, const TestOrResultList* catalogue, TestOrResultData data)
    : QWidget(parent)
    , index(index)
    , catalogue(catalogue)
    , ui(std::make_unique<Ui::DialogueTestsWidget>())
    , data(data)
{
    init();
}

DialogueTestsWidget::~DialogueTestsWidget() = default;

void DialogueTestsWidget::init()
{
    ui->setupUi(this);
    ui->spin1->sizeToNumber();
    ui->spin2->sizeToNumber();
    // Before the row hears of it: a qualifier chosen anew sets the sign of
    // what spin1 shows.
    connect(ui->combo1, &QComboBox::currentIndexChanged, ui->spin1, &NumberBox::forgetNumberBeyond);
    // setupUi connected on_comboOp_currentIndexChanged by name; connected
    // after it, onValuesChanged reports an operation change once the row
    // shows the new entry's controls.
    connect(ui->buttonAdd, &QPushButton::clicked, this, &DialogueTestsWidget::timeToEmitPlusButtonPressed);
    connect(
        ui->buttonRemove, &QPushButton::clicked, this, &DialogueTestsWidget::timeToEmitMinusButtonPressed);
    connect(ui->comboOp, &QComboBox::currentIndexChanged, this, &DialogueTestsWidget::onValuesChanged);
    connect(ui->combo1, &QComboBox::currentIndexChanged, this, &DialogueTestsWidget::onValuesChanged);
    connect(ui->combo2, &QComboBox::currentIndexChanged, this, &DialogueTestsWidget::onValuesChanged);
    connect(ui->spin1, &QSpinBox::valueChanged, this, &DialogueTestsWidget::onValuesChanged);
    connect(ui->spin2, &QSpinBox::valueChanged, this, &DialogueTestsWidget::onValuesChanged);

    {
        QScopedValueRollback<bool> filling(updating, true);
        // Parsed items always point into the list they were parsed against;
        // an entry from elsewhere is kept and shown with no operation chosen.
        if (!data.type)
            data.type = catalogue->value(0);
        for (const TestOrResultType* entry : *catalogue)
            ui->comboOp->addItem(entry->label);
        ui->comboOp->setCurrentIndex(int(catalogue->indexOf(data.type)));
        fillQualifiers();
        showControlsOfEntry();
        showFirstValue(data.value1);
        ui->spin2->setNumber(data.value2);
    }
    updateToolTips();
}

const TestOrResultGuiSettings& DialogueTestsWidget::settings() const
{
    return *data.type->settings;
}

void DialogueTestsWidget::showControlsOfEntry()
{
    const TestOrResultGuiSettings& hints = settings();
    ui->combo1->setVisible(hints.shows(TestOrResultGuiSettings::COMBO1));
    ui->spin1->setVisible(hints.shows(TestOrResultGuiSettings::SPIN1));
    ui->combo2->setVisible(hints.shows(TestOrResultGuiSettings::COMBO2));
    ui->spin2->setVisible(hints.shows(TestOrResultGuiSettings::SPIN2));
}

// With two qualifiers, the qualifier carries the sign of the first value and
// spin1 takes its size alone.
void DialogueTestsWidget::fillQualifiers()
{
    ui->combo1->clear();
    ui->combo2->clear();
    ui->combo1->addItems(*settings().combo1Items);
    ui->combo2->addItems(*settings().combo2Items);
    ui->spin1->carrySignIn(ui->combo1->count() >= 2 ? ui->combo1 : nullptr);
}

// The inverse of the hints' getValues: with two qualifiers a negative first
// value is shown as the second qualifier and its magnitude. Every value is
// shown and given back as it stands, the lowest int's magnitude too.
void DialogueTestsWidget::showFirstValue(int value1)
{
    if (ui->combo1->count() < 2) {
        ui->spin1->setNumber(value1);
        return;
    }
    const arcanum::dlg::ChoiceAndMagnitude shown = arcanum::dlg::toChoiceAndMagnitude(value1);
    ui->combo1->setCurrentIndex(shown.second ? 1 : 0);
    ui->spin1->setNumber(shown.magnitude);
}

const TestOrResultType* DialogueTestsWidget::chosenEntry() const
{
    const int position = ui->comboOp->currentIndex();
    return position >= 0 && position < catalogue->size() ? catalogue->at(position) : data.type;
}

// The hints read the ints behind the value controls; spin1 may show one
// beyond them.
RowControls DialogueTestsWidget::controls() const
{
    RowControls shown = RowControls::of(ui.get());
    shown.spin1Value = ui->spin1->number();
    return shown;
}

TestOrResultData DialogueTestsWidget::getCalculatedValue() const
{
    const TestOrResultType* entry = chosenEntry();
    const QPair<int, int> values = entry->settings->getValues(controls());
    return { entry, values.first, values.second };
}

void DialogueTestsWidget::timeToEmitPlusButtonPressed()
{
    emit plusButtonPressed(index);
}

void DialogueTestsWidget::timeToEmitMinusButtonPressed()
{
    emit minusButtonPressed(index);
}

void DialogueTestsWidget::onValuesChanged()
{
    if (updating)
        return;
    updateToolTips();
    emit valuesEdited();
}

void DialogueTestsWidget::on_comboOp_currentIndexChanged(int newIndex)
{
    if (updating || newIndex < 0 || newIndex >= catalogue->size())
        return;
    {
        QScopedValueRollback<bool> filling(updating, true);
        // The spin boxes keep their values (a size kept beyond the ints goes
        // with the qualifiers); a negative one that spin1 can no longer show
        // takes the second qualifier instead.
        const int shown = ui->spin1->value();
        data.type = catalogue->at(newIndex);
        showControlsOfEntry();
        fillQualifiers();
        showFirstValue(shown);
    }
    updateToolTips();
}

// A control the entry hides keeps its tooltip.
void DialogueTestsWidget::updateToolTips()
{
    const TestOrResultGuiSettings& hints = settings();
    const RowControls shown = controls();
    if (hints.shows(TestOrResultGuiSettings::COMBO1))
        ui->combo1->setToolTip(hints.getCombo1ToolTip(shown));
    if (hints.shows(TestOrResultGuiSettings::COMBO2))
        ui->combo2->setToolTip(hints.getCombo2ToolTip(shown));
    if (hints.shows(TestOrResultGuiSettings::SPIN1))
        ui->spin1->setToolTip(hints.getSpin1ToolTip(shown));
    if (hints.shows(TestOrResultGuiSettings::SPIN2))
        ui->spin2->setToolTip(hints.getSpin2ToolTip(shown));
}

void DialogueTestsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
