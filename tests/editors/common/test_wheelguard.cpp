#include "Warnings.h"
#include "Wheel.h"
#include "WheelGuard.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

class TestWheelGuard : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void wheelChangesOnlyThePickedControl();
};

// A form taller than its scroll area, as the Proto form is, with a spin box
// and a combo box near its top.
void TestWheelGuard::wheelChangesOnlyThePickedControl()
{
    installWheelGuard();
    QScrollArea area;
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* spin = new QSpinBox;
    spin->setRange(-100, 100);
    auto* combo = new QComboBox;
    combo->addItems({ "first", "second", "third" });
    layout->addWidget(spin);
    layout->addWidget(combo);
    layout->addSpacing(2000);
    area.setWidget(form);
    area.resize(200, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar* scroll = area.verticalScrollBar();
    // A shown window hands the focus to its first control; the user's focus
    // is elsewhere, in the file list for example.
    area.setFocus();
    QCOMPARE(spin->focusPolicy(), Qt::StrongFocus);

    testsupport::turnWheel(spin);
    testsupport::turnWheel(combo);
    QCOMPARE(spin->value(), 0);
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(!spin->hasFocus() && !combo->hasFocus());
    QVERIFY(scroll->value() > 0);

    scroll->setValue(0);
    spin->setFocus();
    testsupport::turnWheel(spin);
    QCOMPARE(spin->value(), -1);
    combo->setFocus();
    testsupport::turnWheel(combo);
    QCOMPARE(combo->currentIndex(), 1);
}

QTEST_MAIN(TestWheelGuard)
#include "test_wheelguard.moc"
