// Values in the Dialogue tab's line editors beyond the ranges their forms
// were drawn with: negative response lines as the game's files have them,
// intelligence of 0 or above 30, test and result values beyond the rows'
// spin boxes. What the user did not change is saved as the file holds it;
// what the user types is saved as typed, and what a box cannot take is
// refused in words.
#include "DialogueTabTest.h"
#include "ToolTips.h"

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
    void valuesABoxCannotTakeAreRefusedInWords_data();
    void valuesABoxCannotTakeAreRefusedInWords();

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

    // The control at path in the open line, on the page of the tool box
    // that holds it, which the user opens with a click ("Results" is open).
    QWidget* shownControl(const QByteArray& path)
    {
        if (path.startsWith("testsArea/")) {
            for (auto* page : child<QToolBox>(editor(), "toolBox")->findChildren<QAbstractButton*>())
                if (page->text() == "Tests")
                    QTest::mouseClick(page, Qt::LeftButton);
        }
        return control(editor(), path);
    }

    // What the user sees of the value at path: the box's text, after the
    // choice beside it that carries its sign or meaning, where there is one.
    QString seen(const QByteArray& path) const
    {
        const QString text = qobject_cast<QAbstractSpinBox*>(control(editor(), path))->text();
        QByteArray choice;
        if (path == "spinIntelligence")
            choice = "comboIntType";
        else if (path.endsWith("/spin1"))
            choice = path.left(path.indexOf('/')) + "/combo1";
        if (choice.isEmpty())
            return text;
        return qobject_cast<QComboBox*>(control(editor(), choice))->currentText() + ' ' + text;
    }

    // Typed over what the box shows, as the user selects it all and types.
    static void typeOver(QWidget* box, const QString& typed)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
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
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    // The line as a game file has it, in the form the editor writes.
    const QByteArray thanks = "\t{171}{Thank you.  I will continue my adventures...}{}{5}{}";
    const QByteArray thanksYes = "\t{171}{Thank you.  I will continue my adventures... Yes}{}{5}{}";
    for (const int response : { -10, -15, -19 }) {
        const QByteArray group = "{" + QByteArray::number(response) + "}{}";
        QTest::newRow(qPrintable(QString("response %1").arg(response)))
            << thanks + group << 171 << QByteArray("spinResponse") << QString::number(response)
            << thanksYes + group;
    }
    QTest::newRow("response above the form's 100000")
        << QByteArray("\t{171}{Go on.}{}{5}{}{200000}{}") << 171 << QByteArray("spinResponse") << "200000"
        << QByteArray("\t{171}{Go on. Yes}{}{5}{}{200000}{}");
    QTest::newRow("lowest response") << QByteArray("\t{171}{Go on.}{}{5}{}{-2147483648}{}") << 171
                                     << QByteArray("spinResponse") << "-2147483648"
                                     << QByteArray("\t{171}{Go on. Yes}{}{5}{}{-2147483648}{}");
    QTest::newRow("intelligence 0") << QByteArray("\t{171}{Go on.}{}{0}{}{0}{}") << 171
                                    << QByteArray("spinIntelligence") << "Minimum intelligence 0"
                                    << QByteArray("\t{171}{Go on. Yes}{}{0}{}{0}{}");
    QTest::newRow("intelligence above the form's 30")
        << QByteArray("\t{171}{Go on.}{}{45}{}{0}{}") << 171 << QByteArray("spinIntelligence")
        << "Minimum intelligence 45" << QByteArray("\t{171}{Go on. Yes}{}{45}{}{0}{}");
    QTest::newRow("maximum intelligence above 30")
        << QByteArray("\t{171}{Go on.}{}{-45}{}{0}{}") << 171 << QByteArray("spinIntelligence")
        << "Maximum intelligence 45" << QByteArray("\t{171}{Go on. Yes}{}{-45}{}{0}{}");
    QTest::newRow("highest intelligence")
        << QByteArray("\t{171}{Go on.}{}{2147483647}{}{0}{}") << 171 << QByteArray("spinIntelligence")
        << "Minimum intelligence 2147483647" << QByteArray("\t{171}{Go on. Yes}{}{2147483647}{}{0}{}");
    // Its magnitude is one beyond the ints: shown all the same, and kept.
    QTest::newRow("lowest intelligence")
        << QByteArray("\t{171}{Go on.}{}{-2147483648}{}{0}{}") << 171 << QByteArray("spinIntelligence")
        << "Maximum intelligence 2147483648" << QByteArray("\t{171}{Go on. Yes}{}{-2147483648}{}{0}{}");
    QTest::newRow("line number above the form's 10000")
        << QByteArray("\t{20000}{Go on.}{}{5}{}{0}{}") << 20000 << QByteArray("spinLineNumber") << "20000"
        << QByteArray("\t{20000}{Go on. Yes}{}{5}{}{0}{}");
    QTest::newRow("money test beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -2000000}{0}{}") << 171 << QByteArray("testsArea/spin1")
        << "<= 2000000" << QByteArray("\t{171}{Go on. Yes}{}{5}{$$ -2000000}{0}{}");
    QTest::newRow("lowest money test")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -2147483648}{0}{}") << 171 << QByteArray("testsArea/spin1")
        << "<= 2147483648" << QByteArray("\t{171}{Go on. Yes}{}{5}{$$ -2147483648}{0}{}");
    QTest::newRow("test's second value beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{gv 7 2000000000}{0}{}") << 171 << QByteArray("testsArea/spin2")
        << "2000000000" << QByteArray("\t{171}{Go on. Yes}{}{5}{gv 7 2000000000}{0}{}");
    QTest::newRow("PC result values beyond the row's range")
        << QByteArray("\t{171}{Go on.}{}{5}{}{0}{gv -2000000 -2147483648}") << 171
        << QByteArray("resultsArea/spin1") << "arg1 -2000000"
        << QByteArray("\t{171}{Go on. Yes}{}{5}{}{0}{gv -2000000 -2147483648}");
    QTest::newRow("NPC response -1") << QByteArray("{180}{Who goes there?}{}{}{}{-1}{}") << 180
                                     << QByteArray("spinLineNumber") << "180"
                                     << QByteArray("{180}{Who goes there? Yes}{}{}{}{-1}{}");
    QTest::newRow("NPC result values beyond the row's range")
        << QByteArray("{180}{Who goes there?}{}{}{}{-15}{gf 2147483647 -5000000}") << 180
        << QByteArray("resultsArea/spin1") << "arg1 2147483647"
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
    const QString shown = seen(shownIn);
    auto* text = child<QPlainTextEdit>(editor(), line.startsWith('\t') ? "text" : "maleText");
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " Yes");
    QTEST(savedLine(), "saved");
    QTEST(shown, "shown");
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
    // The lowest int, shown as the maximum 2147483648, is kept until the
    // user changes it; its sign or its size chosen anew gives the nearest
    // int that they can hold.
    QTest::newRow("minimum of the lowest intelligence")
        << QByteArray("\t{171}{Go on.}{}{-2147483648}{}{0}{}") << QByteArray("comboIntType") << "Up"
        << QByteArray("\t{171}{Go on.}{}{2147483647}{}{0}{}");
    QTest::newRow("a step down from the lowest intelligence")
        << QByteArray("\t{171}{Go on.}{}{-2147483648}{}{0}{}") << QByteArray("spinIntelligence") << "Down"
        << QByteArray("\t{171}{Go on.}{}{-2147483647}{}{0}{}");
    QTest::newRow("a value typed over the lowest money test")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -2147483648}{0}{}") << QByteArray("testsArea/spin1") << "7"
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -7}{0}{}");
    QTest::newRow("at least the size of the lowest money test")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -2147483648}{0}{}") << QByteArray("testsArea/combo1") << "Up"
        << QByteArray("\t{171}{Go on.}{}{5}{$$ 2147483647}{0}{}");
}

// A spin box takes every value its group can hold, typed over what it shows;
// an arrow key steps a combo box to the next item, or a spin box by one.
void TestDialogueTabValues::valuesTypedBeyondTheFormsAreSaved()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, controlPath);
    QFETCH(QString, typed);

    openLineOf(line, line.startsWith('\t') ? 171 : 180);
    QWidget* target = shownControl(controlPath);
    QVERIFY(target->isVisible());
    if (typed == "Down" || typed == "Up") {
        // A click would open a combo box's list; the key steps it.
        target->setFocus();
        QTest::keyClick(target, typed == "Down" ? Qt::Key_Down : Qt::Key_Up);
    } else {
        typeOver(target, typed);
    }
    QTEST(savedLine(), "saved");
}

void TestDialogueTabValues::valuesABoxCannotTakeAreRefusedInWords_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("controlPath");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    const QString noIntelligenceSign = "No sign here: \"Minimum intelligence\" or \"Maximum intelligence\" "
                                       "beside the box gives it. This box takes 0 to 2147483647.";
    const QString noQualifierSign
        = "No sign here: \">=\" or \"<=\" beside the box gives it. This box takes 0 to 2147483647.";
    const QString everyInt = "This box takes -2147483648 to 2147483647.";
    QTest::newRow("a sign typed under the maximum intelligence")
        << QByteArray("\t{171}{Go on.}{}{-8}{}{0}{}") << QByteArray("spinIntelligence") << "-5"
        << noIntelligenceSign << "Maximum intelligence 5" << QByteArray("\t{171}{Go on.}{}{-5}{}{0}{}");
    QTest::newRow("a sign typed under the minimum intelligence")
        << QByteArray("\t{171}{Go on.}{}{8}{}{0}{}") << QByteArray("spinIntelligence") << "-5"
        << noIntelligenceSign << "Minimum intelligence 5" << QByteArray("\t{171}{Go on.}{}{5}{}{0}{}");
    QTest::newRow("an intelligence beyond the highest int")
        << QByteArray("\t{171}{Go on.}{}{-8}{}{0}{}") << QByteArray("spinIntelligence") << "2147483648"
        << "2147483648 is beyond what this box takes. This box takes 0 to 2147483647."
        << "Maximum intelligence 214748364" << QByteArray("\t{171}{Go on.}{}{-214748364}{}{0}{}");
    QTest::newRow("a sign typed into a money test")
        << QByteArray("\t{171}{Go on.}{}{5}{$$ -50}{0}{}") << QByteArray("testsArea/spin1") << "-5"
        << noQualifierSign << "<= 5" << QByteArray("\t{171}{Go on.}{}{5}{$$ -5}{0}{}");
    QTest::newRow("a reaction test beyond the highest int")
        << QByteArray("\t{171}{Go on.}{}{5}{re 40}{0}{}") << QByteArray("testsArea/spin1") << "99999999999"
        << "9999999999 is beyond what this box takes. This box takes 0 to 2147483647."
        << ">= 999999999" << QByteArray("\t{171}{Go on.}{}{5}{re 999999999}{0}{}");
    QTest::newRow("a test value below the lowest int")
        << QByteArray("\t{171}{Go on.}{}{5}{lf 1 0}{0}{}") << QByteArray("testsArea/spin1") << "-2147483649"
        << "-2147483649 is beyond what this box takes. " + everyInt << "arg1 -214748364"
        << QByteArray("\t{171}{Go on.}{}{5}{lf -214748364 0}{0}{}");
    QTest::newRow("a letter typed into a result value")
        << QByteArray("\t{171}{Go on.}{}{5}{}{0}{gv 7 3}") << QByteArray("resultsArea/spin2") << "1x"
        << "Only whole numbers here. " + everyInt << "1" << QByteArray("\t{171}{Go on.}{}{5}{}{0}{gv 7 1}");
    QTest::newRow("an NPC result beyond the highest int")
        << QByteArray("{180}{Who goes there?}{}{}{}{}{gf 1 1}") << QByteArray("resultsArea/spin1")
        << "3000000000"
        << "3000000000 is beyond what this box takes. " + everyInt << "arg1 300000000"
        << QByteArray("{180}{Who goes there?}{}{}{}{}{gf 300000000 1}");
}

// A box takes no sign where the choice beside it carries the sign, and no
// number beyond what its group can hold: the refused character is not
// taken, the box says why in a tooltip, and what it took is saved.
void TestDialogueTabValues::valuesABoxCannotTakeAreRefusedInWords()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, controlPath);
    QFETCH(QString, typed);

    openLineOf(line, line.startsWith('\t') ? 171 : 180);
    QWidget* box = shownControl(controlPath);
    QVERIFY(box->isVisible());
    testsupport::hideToolTip();
    typeOver(box, typed);
    QTEST(testsupport::shownToolTip(), "said");
    QTEST(seen(controlPath), "shown");
    QTEST(savedLine(), "saved");
}

QTEST_MAIN(TestDialogueTabValues)
#include "test_dialogue_tab_values.moc"
