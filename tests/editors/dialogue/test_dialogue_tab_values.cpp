// Values in the Dialogue tab's line editors beyond the ranges their forms
// were drawn with: negative response lines as the game's files have them,
// intelligence of 0 or above 30, test and result values beyond the rows'
// spin boxes. What the user did not change is saved as the file holds it;
// what the user types is saved as typed.
#include "DialogueTabTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolBox>

#include <climits>

using testsupport::child;
using testsupport::readFile;

namespace {

// The NPC line a PC line under test answers, as a game file has it.
const QByteArray BEFORE = "{170}{I have nothing more to tell you.}{}{}{}{}{}\r\n";
const QByteArray AFTER = "\r\n\r\n";

// The control of editor at path: an object name, or "area/name" for the
// control of the first row of that area.
QWidget* control(const QWidget& editor, const QByteArray& path)
{
    const QList<QByteArray> parts = path.split('/');
    if (parts.size() == 1)
        return child<QWidget>(editor, parts[0]);
    const auto* row = child<QWidget>(editor, parts[0])->findChild<DialogueTestsWidget*>();
    if (!row)
        qFatal("no row in %s", parts[0].constData());
    return child<QWidget>(*row, parts[1]);
}

} // namespace

class TestDialogueTabValues : public DialogueTabTest {
    Q_OBJECT

private slots:
    void init() { startTab(); }
    void cleanup()
    {
        QCOMPARE(testsupport::pendingAnswers(), 0);
        stopTab();
    }
    void valuesBeyondTheFormsAreKeptThroughAnEdit_data();
    void valuesBeyondTheFormsAreKeptThroughAnEdit();
    void valuesTypedBeyondTheFormsAreSaved_data();
    void valuesTypedBeyondTheFormsAreSaved();

private:
    // Opens a file of BEFORE, line and AFTER, and the line numbered number
    // in the PC tree, or the NPC tree for an NPC line.
    void openLineOf(const QByteArray& line, int number)
    {
        open(file("values.dlg", BEFORE + line + AFTER));
        openLine(line.startsWith('\t') ? "treePC" : "treeNPC", number);
    }

    QWidget& editor() const
    {
        return !pcEditor()->isHidden() ? static_cast<QWidget&>(*pcEditor()) : *npcEditor();
    }

    // What Save as writes of the line, with nothing asked.
    QByteArray savedLine()
    {
        const QString path = dir->filePath("saved.dlg");
        const QStringList asked = messageBoxesDuring([this, path] { saveAs(path); });
        if (!asked.isEmpty())
            return "asked: " + asked.join(" | ").toUtf8();
        const QByteArray saved = readFile(path);
        if (!saved.startsWith(BEFORE) || !saved.endsWith(AFTER))
            return "file: " + saved;
        return saved.mid(BEFORE.size(), saved.size() - BEFORE.size() - AFTER.size());
    }
};

void TestDialogueTabValues::valuesBeyondTheFormsAreKeptThroughAnEdit_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("shownIn");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QByteArray>("saved");

    // The line as a game file has it, in the form the editor writes.
    const QByteArray thanks = "\t{171}{Thank you.  I will continue my adventures...}{}{5}{}";
    const QByteArray thanksYes = "\t{171}{Thank you.  I will continue my adventures... Yes}{}{5}{}";
    for (const int response : { -10, -15, -19 }) {
        const QByteArray group = "{" + QByteArray::number(response) + "}{}";
        QTest::newRow(qPrintable(QString("response %1").arg(response)))
            << thanks + group << 171 << QByteArray("spinResponse") << response << thanksYes + group;
    }
    QTest::newRow("response above the form's 100000")
        << QByteArray("\t{171}{Go on.}{}{5}{}{200000}{}") << 171 << QByteArray("spinResponse") << 200000
        << QByteArray("\t{171}{Go on. Yes}{}{5}{}{200000}{}");
    QTest::newRow("lowest response") << QByteArray("\t{171}{Go on.}{}{5}{}{-2147483648}{}") << 171
                                     << QByteArray("spinResponse") << INT_MIN
                                     << QByteArray("\t{171}{Go on. Yes}{}{5}{}{-2147483648}{}");
    QTest::newRow("intelligence 0") << QByteArray("\t{171}{Go on.}{}{0}{}{0}{}") << 171
                                    << QByteArray("spinIntelligence") << 0
                                    << QByteArray("\t{171}{Go on. Yes}{}{0}{}{0}{}");
    QTest::newRow("intelligence above the form's 30")
        << QByteArray("\t{171}{Go on.}{}{45}{}{0}{}") << 171 << QByteArray("spinIntelligence") << 45
        << QByteArray("\t{171}{Go on. Yes}{}{45}{}{0}{}");
    QTest::newRow("maximum intelligence above 30")
        << QByteArray("\t{171}{Go on.}{}{-45}{}{0}{}") << 171 << QByteArray("spinIntelligence") << 45
        << QByteArray("\t{171}{Go on. Yes}{}{-45}{}{0}{}");
    QTest::newRow("highest intelligence")
        << QByteArray("\t{171}{Go on.}{}{2147483647}{}{0}{}") << 171 << QByteArray("spinIntelligence")
        << INT_MAX << QByteArray("\t{171}{Go on. Yes}{}{2147483647}{}{0}{}");
    // It has no magnitude to show as a maximum: shown as it stands.
    QTest::newRow("lowest intelligence")
        << QByteArray("\t{171}{Go on.}{}{-2147483648}{}{0}{}") << 171 << QByteArray("spinIntelligence")
        << INT_MIN << QByteArray("\t{171}{Go on. Yes}{}{-2147483648}{}{0}{}");
    QTest::newRow("line number above the form's 10000")
        << QByteArray("\t{20000}{Go on.}{}{5}{}{0}{}") << 20000 << QByteArray("spinLineNumber") << 20000
        << QByteArray("\t{20000}{Go on. Yes}{}{5}{}{0}{}");
    QTest::newRow("money test beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -2000000}{0}{}") << 171 << QByteArray("testsArea/spin1")
        << 2000000 << QByteArray("\t{171}{Go on. Yes}{}{5}{$$ -2000000}{0}{}");
    QTest::newRow("lowest money test")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -2147483648}{0}{}") << 171 << QByteArray("testsArea/spin1")
        << INT_MIN << QByteArray("\t{171}{Go on. Yes}{}{5}{$$ -2147483648}{0}{}");
    QTest::newRow("test's second value beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{gv 7 2000000000}{0}{}") << 171 << QByteArray("testsArea/spin2")
        << 2000000000 << QByteArray("\t{171}{Go on. Yes}{}{5}{gv 7 2000000000}{0}{}");
    QTest::newRow("PC result values beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{}{0}{gv -2000000 -2147483648}") << 171
        << QByteArray("resultsArea/spin1") << -2000000
        << QByteArray("\t{171}{Go on. Yes}{}{5}{}{0}{gv -2000000 -2147483648}");
    QTest::newRow("NPC response -1") << QByteArray("{180}{Who goes there?}{}{}{}{-1}{}") << 180
                                     << QByteArray("spinLineNumber") << 180
                                     << QByteArray("{180}{Who goes there? Yes}{}{}{}{-1}{}");
    QTest::newRow("NPC result values beyond the row's range")
        << QByteArray("{180}{Who goes there?}{}{}{}{-15}{gf 2147483647 -5000000}") << 180
        << QByteArray("resultsArea/spin1") << INT_MAX
        << QByteArray("{180}{Who goes there? Yes}{}{}{}{-15}{gf 2147483647 -5000000}");
}

// Typing into the text of a line leaves every other field of it as the file
// holds it, and the controls show those values as they stand.
void TestDialogueTabValues::valuesBeyondTheFormsAreKeptThroughAnEdit()
{
    QFETCH(QByteArray, line);
    QFETCH(int, number);
    QFETCH(QByteArray, shownIn);

    openLineOf(line, number);
    const int shownValue = qobject_cast<QSpinBox*>(control(editor(), shownIn))->value();
    auto* text = child<QPlainTextEdit>(editor(), line.startsWith('\t') ? "text" : "maleText");
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " Yes");
    QTEST(savedLine(), "saved");
    QTEST(shownValue, "shown");
}

void TestDialogueTabValues::valuesTypedBeyondTheFormsAreSaved_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("controlPath");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray thanks = "\t{171}{Thank you.  I will continue my adventures...}{}{5}{}";
    QTest::newRow("another negative response")
        << thanks + "{-15}{}" << QByteArray("spinResponse") << "-19" << thanks + "{-19}{}";
    QTest::newRow("a negative response in place of 0")
        << thanks + "{0}{}" << QByteArray("spinResponse") << "-10" << thanks + "{-10}{}";
    QTest::newRow("intelligence above 30")
        << QByteArray("\t{171}{Go on.}{}{5}{}{0}{}") << QByteArray("spinIntelligence") << "50"
        << QByteArray("\t{171}{Go on.}{}{50}{}{0}{}");
    QTest::newRow("maximum of an intelligence above 30")
        << QByteArray("\t{171}{Go on.}{}{45}{}{0}{}") << QByteArray("comboIntType") << "Down"
        << QByteArray("\t{171}{Go on.}{}{-45}{}{0}{}");
    QTest::newRow("money test beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ 50}{0}{}") << QByteArray("testsArea/spin1") << "2000000"
        << QByteArray("\t{171}{Go on.}{}{5}{$$ 2000000}{0}{}");
    QTest::newRow("qualifier of a money test beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ 2000000}{0}{}") << QByteArray("testsArea/combo1") << "Down"
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -2000000}{0}{}");
    QTest::newRow("result value below the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{}{0}{gv 7 3}") << QByteArray("resultsArea/spin2") << "-2000000"
        << QByteArray("\t{171}{Go on.}{}{5}{}{0}{gv 7 -2000000}");
    QTest::newRow("NPC result value above the row's range")
        << QByteArray("{180}{Who goes there?}{}{}{}{}{gf 1 1}") << QByteArray("resultsArea/spin1")
        << "3000000" << QByteArray("{180}{Who goes there?}{}{}{}{}{gf 3000000 1}");
}

// A spin box takes every value its group can hold, typed over what it shows;
// a combo box is stepped with the arrow key.
void TestDialogueTabValues::valuesTypedBeyondTheFormsAreSaved()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, controlPath);
    QFETCH(QString, typed);

    openLineOf(line, line.startsWith('\t') ? 171 : 180);
    if (controlPath.startsWith("testsArea/")) {
        // The "Results" page is open; the user opens "Tests".
        for (auto* page : child<QToolBox>(editor(), "toolBox")->findChildren<QAbstractButton*>())
            if (page->text() == "Tests")
                QTest::mouseClick(page, Qt::LeftButton);
    }
    QWidget* target = control(editor(), controlPath);
    QVERIFY(target->isVisible());
    if (typed == "Down") {
        // A click would open the list; the key steps to the next item.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Down);
    } else {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, typed);
    }
    QTEST(savedLine(), "saved");
}

QTEST_MAIN(TestDialogueTabValues)
#include "test_dialogue_tab_values.moc"
