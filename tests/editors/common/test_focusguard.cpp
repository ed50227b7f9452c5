#include "FocusGuard.h"
#include "ScrolledForms.h"
#include "Warnings.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A form as the tabs build theirs: a line edit above a scroll area holding a
// number, a group box with a label and a choice, and another number.
std::unique_ptr<QWidget> makeForm()
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* top = new QLineEdit;
    top->setObjectName("top");
    layout->addWidget(top);
    auto* area = new QScrollArea;
    area->setObjectName("area");
    area->setWidgetResizable(true);
    layout->addWidget(area);
    auto* form = new QWidget;
    auto* rows = new QVBoxLayout(form);
    auto* first = new QSpinBox;
    first->setObjectName("first");
    rows->addWidget(first);
    auto* group = new QGroupBox("Group");
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(new QLabel("Label"));
    auto* choice = new QComboBox;
    choice->setObjectName("choice");
    choice->addItems({ "one", "two" });
    inGroup->addWidget(choice);
    rows->addWidget(group);
    auto* last = new QSpinBox;
    last->setObjectName("last");
    rows->addWidget(last);
    rows->addSpacing(1000);
    area->setWidget(form);
    window->resize(300, 300);
    return window;
}

// The widgets Tab reaches from the line edit on, until it is back there.
QStringList tabStops(QWidget& window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return { "not shown" };
    window.findChild<QLineEdit*>("top")->setFocus();
    QStringList stops;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none";
        stops << name;
        if (name == "top")
            break;
    }
    return stops;
}

} // namespace

class TestFocusGuard : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void tabGoesWhereItWentWithoutTheGuard();
};

// The guard changes where a click puts the focus, and no Tab stop: the scroll
// area keeps its own, and the form it scrolls takes none.
void TestFocusGuard::tabGoesWhereItWentWithoutTheGuard()
{
    const auto unguarded = makeForm();
    const QStringList before = tabStops(*unguarded);
    QCOMPARE(before, (QStringList { "area", "first", "choice", "last", "top" }));
    installFocusGuard();
    const auto guarded = makeForm();
    QCOMPARE(tabStops(*guarded), before);
}

QTEST_MAIN(TestFocusGuard)
#include "test_focusguard.moc"
