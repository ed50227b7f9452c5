// The Dialogue tab with files as they come: damaged and cut-off files, lines
// and entries kept as written, files in Windows code pages, very many lines;
// and the controls of its line editors keeping what the user did not pick.
#include "DialogueFileNewEncoding.h"
#include "DialogueTabTest.h"
#include "RealData.h"
#include "Typing.h"
#include "Wheel.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBox>

#include <set>

using arcanum::DialogueFileNew;
using testsupport::child;
using testsupport::readFile;

namespace {

QList<QStringList> topLevelTexts(const QTreeWidget* tree)
{
    QList<QStringList> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << QStringList { tree->topLevelItem(i)->text(0), tree->topLevelItem(i)->text(1) };
    return out;
}

// The last notice the tab gave.
QString lastNotice(const QSignalSpy& notices)
{
    return notices.isEmpty() ? QStringLiteral("(none)") : notices.last().at(0).toString();
}

// A dialogue as the game's are, in the form the editor writes: NPC lines with
// their female text, tab-indented PC answers, text after the seventh group.
const QByteArray SHOP = "{10}{Good day, traveller.}{Good day, my lady.}{}{}{}{}\r\n"
                        "\t{11}{B:}{}{1}{}{20}{}Barter\r\n"
                        "\t{12}{I need directions.}{}{1}{}{20}{}\r\n"
                        "\t{13}{E:}{}{1}{}{0}{}\r\n"
                        "{20}{What else can I help you with?}{Anything else, my lady?}{}{}{}{}\r\n"
                        "\t{21}{B:}{}{1}{}{20}{}\r\n"
                        "\t{25}{Farewell.}{}{1}{}{0}{}Exit\r\n"
                        "\r\n";

// Types text at the end of box, a key for each character, as a keyboard
// whose layout has the character delivers it.
void typeAtEnd(QPlainTextEdit* box, const QString& text)
{
    box->moveCursor(QTextCursor::End);
    testsupport::typeText(box, text);
}

} // namespace

class TestDialogueTabFiles : public DialogueTabTest {
    Q_OBJECT

private slots:
    void init() { startTab(); }
    void cleanup() { stopTab(); }
    void filesAreSavedAsTheyWereShown_data();
    void filesAreSavedAsTheyWereShown();
    void fileWithoutOneLineIsReportedAndClearsTheTab();
    void noticeSaysWhatIsKeptAsWritten_data();
    void noticeSaysWhatIsKeptAsWritten();
    void entriesThatCannotBeReadAreKeptWhereTheyStood_data();
    void entriesThatCannotBeReadAreKeptWhereTheyStood();
    void filesAreReadInTheEncodingTheirBytesSuggest_data();
    void filesAreReadInTheEncodingTheirBytesSuggest();
    void editsOfLinesWithGroupsKeptAsRead_data();
    void editsOfLinesWithGroupsKeptAsRead();
    void charactersTypedIntoAWindowsCodePageFile_data();
    void charactersTypedIntoAWindowsCodePageFile();
    void shiftEnterBreaksTheLineAsTheFileDoes_data();
    void shiftEnterBreaksTheLineAsTheFileDoes();
    void wheelLeavesUnfocusedControlsAlone();
    void manyLinesNumberedOneToTen();
};

void TestDialogueTabFiles::filesAreSavedAsTheyWereShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sameBytes");
    QTest::newRow("sample dialogue") << "sample_dialogue.dlg"
                                     << readFile(TOMEWICK_SAMPLE_DIR "/data/dlg/sample_dialogue.dlg") << true;
    // Shapes of the files of mods.
    QTest::newRow("PC lines with empty response groups")
        << "responses.dlg"
        << QByteArray("{26}{What do you want?}{What do you want, lady?}{}{}{}{}\r\n"
                      "\t{27}{Nothing.}{}{1}{}{}{}\r\n"
                      "\t{28}{Trade.}{}{1}{}{}{}Barter\r\n"
                      "\t{29}{Bye.}{}{1}{}{ }{}\r\n"
                      "\t{30}{More.}{}{1}{}{26}{}\r\n"
                      "\r\n")
        << true;
    QTest::newRow("blank-padded numbers")
        << "padded.dlg" << QByteArray("{  1 }{Hello.}{}{}{}{ 2 }{}\n\t{ 2}{Bye.}{}{ 1}{}{ 0 }{}\n") << false;
    // Its blank results group is written empty.
    QTest::newRow("last line of empty groups")
        << "empty.dlg"
        << QByteArray(
               "{419}{Is that all?}{}{}{}{}{}\r\n\t{420}{Yes.}{}{1}{}{0}{}\r\n{421}{}{}{}{}{}{ }\r\n\r\n")
        << false;
    for (const QString& path : testsupport::realDataFiles("dlg", "*.dlg")) {
        const QString name = QFileInfo(path).fileName();
        QTest::newRow(qPrintable(name)) << name << readFile(path) << false;
    }
}

namespace {

// What the notice says of the file the tab opened, from what its model
// reports: nothing when every line was read and the file is in the system's
// encoding; else the code page the model read it in, the counts of what it
// kept as written and the first place (noticeSaysWhatIsKeptAsWritten pins
// the wording).
void verifyNoticeTellsTheModelsReport(const QString& notice, const DialogueFileNew& model)
{
    using arcanum::dialogue_encoding::Encoding;
    const DialogueFileNew::ReadReport& report = model.readReport();
    const bool codePage = model.textEncoding() != Encoding::System;
    const QList<std::pair<qsizetype, const char*>> counts { { report.entriesKeptAsRead, "entr" },
        { report.linesKeptAsRead, "line" }, { report.fieldsKeptAsRead, "field" } };
    bool kept = false;
    for (const auto& [count, what] : counts) {
        kept = kept || count > 0;
        if (count > 0)
            QVERIFY2(notice.contains(QRegularExpression(QString("\\b%1 %2").arg(count).arg(what))),
                qPrintable(notice));
    }
    QCOMPARE(notice.isEmpty(), !codePage && !kept);
    if (codePage)
        QVERIFY2(notice.startsWith("Encoding: " + arcanum::dialogue_encoding::name(model.textEncoding())),
            qPrintable(notice));
    if (kept)
        QVERIFY2(notice.endsWith(" kept as written; first: " + report.firstProblem), qPrintable(notice));
}

} // namespace

// A file opens without a box, with a notice that tells what its model
// reports; saved without edits it shows the same lines when read back, and
// saving that again changes nothing; a file already in the written form is
// saved byte for byte.
void TestDialogueTabFiles::filesAreSavedAsTheyWereShown()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sameBytes);

    const QString path = file(name, bytes);
    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    QCOMPARE(messageBoxesDuring([this, path] { open(path); }, QMessageBox::Ok), QStringList());
    QVERIFY(tab->dialogueFile());
    verifyNoticeTellsTheModelsReport(lastNotice(notices), *tab->dialogueFile());
    const QList<QStringList> pcItems = topLevelTexts(tree("treePC"));
    const QList<QStringList> npcItems = topLevelTexts(tree("treeNPC"));
    const QString first = dir->filePath("first.dlg");
    const QString second = dir->filePath("second.dlg");
    QCOMPARE(messageBoxesDuring([this, first] { saveAs(first); }, QMessageBox::No), QStringList());
    QCOMPARE(topLevelTexts(tree("treePC")), pcItems);
    QCOMPARE(topLevelTexts(tree("treeNPC")), npcItems);
    QCOMPARE(messageBoxesDuring([this, second] { saveAs(second); }, QMessageBox::No), QStringList());
    QCOMPARE(readFile(second), readFile(first));
    if (sameBytes)
        QCOMPARE(readFile(first), bytes);
}

void TestDialogueTabFiles::fileWithoutOneLineIsReportedAndClearsTheTab()
{
    open(file("good.dlg", "{1}{a}{}{}{}{}{}\r\n"));
    QCOMPARE(tree("treeNPC")->topLevelItemCount(), 1);

    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919 + 13) % 251);
    noise.replace('{', 'x');
    const QString random = file("random.dlg", noise);
    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    QCOMPARE(messageBoxesDuring([this, random] { open(random); }, QMessageBox::Ok),
        QStringList { QString("Could not load %1.\nNo line of seven groups in braces found").arg(random) });
    QCOMPARE(lastNotice(notices), QString());
    QCOMPARE(currentFileName(), QString("None"));
    QVERIFY(!tab->dialogueFile());
    QCOMPARE(tree("treeNPC")->topLevelItemCount() + tree("treePC")->topLevelItemCount(), 0);
    QVERIFY(!button("buttonSaveAs")->isEnabled());

    // Braces, but no entry of seven groups: the box names the first problem.
    const QString broken = file("broken.dlg", "{x}{a}{b}{c}{d}{e}{f}\n{1}{a}\n");
    QTest::ignoreMessage(QtWarningMsg, "Index could not be parsed: string was x");
    QTest::ignoreMessage(QtWarningMsg, "Size of read items list  smaller than minimal size: 2 instead of 7");
    QCOMPARE(messageBoxesDuring([this, broken] { open(broken); }, QMessageBox::Ok),
        QStringList {
            QString("Could not load %1.\nline 1 of the file: Index could not be parsed: string was x")
                .arg(broken) });
}

void TestDialogueTabFiles::noticeSaysWhatIsKeptAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("boxes");

    QTest::newRow("nothing to say") << QByteArray("{1}{a}{}{}{}{}{}\r\n") << QStringList() << QString() << 0;
    QTest::newRow("lines and fields")
        << QByteArray("{1}{a}{}{}{}{}{}\n{42}{Blind or not...}{}{5}{}{}{co, fl 32}\n{43}{b}{}{5}{}{x}{}\n"
                      "{44}{c}{}{5}{zz}{1}{}\n")
        << QStringList()
        << QString("2 lines and 1 field kept as written; first: line 42: Response line must not be empty")
        << 0;
    // The box that names the file with entries that could not be read is
    // shown below.
    QTest::newRow("one line, entries kept") << QByteArray(
        "{1}{a}{}{}{}{}{}\n{y}{b}{}{}{}{}{}\n{z}{b}{}{}{}{}{}\n{7}{c}{}{5}{}{ }{}\n\t{8}{d}{}{5}{zz}{1}{}\n")
                                            << QStringList { "Index could not be parsed: string was y",
                                                   "Index could not be parsed: string was z" }
                                            << QString("2 entries that could not be read, 1 line and 1 field "
                                                       "kept as written; first: line 2 of the "
                                                       "file: Index could not be parsed: string was y")
                                            << 1;
}

void TestDialogueTabFiles::noticeSaysWhatIsKeptAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, warnings);
    for (const QString& warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    const QString path = file("kept.dlg", bytes);
    QTEST(int(messageBoxesDuring([this, path] { open(path); }, QMessageBox::Ok).size()), "boxes");
    QCOMPARE(notices.size(), 1);
    QTEST(lastNotice(notices), "notice");
}

void TestDialogueTabFiles::entriesThatCannotBeReadAreKeptWhereTheyStood_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("pcItems");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QByteArray>("asRead");

    const QString one
        = "%1 is incomplete: 1 entry could not be read. It is not shown, but kept as written where "
          "it stood, and Save as writes it back unchanged.\n";
    const QByteArray cut = SHOP.left(SHOP.indexOf("{Farewell") + 5);
    const QString short1 = "Size of read items list  smaller than minimal size: 1 instead of 7";
    QTest::newRow("cut inside its last line")
        << cut << QStringList { short1 } << one + "Line 7 of the file: " + short1
        << "1 entry that could not be read kept as written; first: line 7 of the file: " + short1 << 4 << 21
        << QByteArray("{21}{B:");
    const QString short0 = "Size of read items list  smaller than minimal size: 0 instead of 7";
    QTest::newRow("cut inside the first group of its last line")
        << SHOP.left(SHOP.indexOf("{25}") + 2) << QStringList { short0 }
        << one + "Line 7 of the file: " + short0
        << "1 entry that could not be read kept as written; first: line 7 of the file: " + short0 << 4 << 21
        << QByteArray("{21}{B:");
    QByteArray huge = SHOP;
    huge.insert(SHOP.indexOf("{20}{What"), "{99999999999999999999}{Hello}{}{}{}{}{}\r\n");
    const QString noNumber = "Index could not be parsed: string was 99999999999999999999";
    QTest::newRow("a line number that does not fit")
        << huge << QStringList { noNumber } << one + "Line 5 of the file: " + noNumber
        << "1 entry that could not be read kept as written; first: line 5 of the file: " + noNumber << 5 << 13
        << QByteArray("{13}{E:");
    QTest::newRow("both, the first named")
        << huge.left(huge.indexOf("{Farewell") + 5) << QStringList { noNumber, short1 }
        << "%1 is incomplete: 2 entries could not be read. They are not shown, but kept as written where "
           "they "
           "stood, and Save as writes them back unchanged.\nThe first is on line 5 of the file: "
            + noNumber
        << "2 entries that could not be read kept as written; first: line 5 of the file: " + noNumber << 4
        << 13 << QByteArray("{13}{E:");
}

// A file with entries that cannot be read opens with a box naming it and
// the first of them; they are kept as written where they stood, and Save as
// writes them back byte for byte, also after the line before them was
// edited.
void TestDialogueTabFiles::entriesThatCannotBeReadAreKeptWhereTheyStood()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, warnings);
    QFETCH(QString, box);
    QFETCH(QString, notice);
    QFETCH(int, pcItems);
    QFETCH(int, edited);
    QFETCH(QByteArray, asRead);

    // Read when opened and again when read back after Save as.
    for (int read = 0; read < 2; ++read) {
        for (const QString& warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    }
    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    const QString path = file("shop.dlg", bytes);
    QCOMPARE(
        messageBoxesDuring([this, path] { open(path); }, QMessageBox::Ok), QStringList { box.arg(path) });
    QCOMPARE(lastNotice(notices), notice);
    QCOMPARE(tree("treePC")->topLevelItemCount(), pcItems);

    openLine("treePC", edited);
    typeAtEnd(child<QPlainTextEdit>(*tab, "text"), " Now");
    click(tree("treePC"), tree("treePC")->topLevelItem(0));
    const QString saved = dir->filePath("saved.dlg");
    QCOMPARE(messageBoxesDuring([this, saved] { saveAs(saved); }, QMessageBox::Ok), QStringList());
    QByteArray expected = bytes;
    const qsizetype at = expected.indexOf(asRead);
    expected.insert(expected.indexOf('}', at + asRead.size() - 1), " Now");
    QCOMPARE(readFile(saved), expected);
    QCOMPARE(lastNotice(notices), notice);
    QVERIFY(!tab->isModified());
}

void TestDialogueTabFiles::filesAreReadInTheEncodingTheirBytesSuggest_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("Cyrillic, Windows-1251")
        << QByteArray("\xC4\xEE\xE1\xF0\xEE \xEF\xEE\xE6\xE0\xEB\xEE\xE2\xE0\xF2\xFC")
        << QString(
               "\u0414\u043E\u0431\u0440\u043E \u043F\u043E\u0436\u0430\u043B\u043E\u0432\u0430\u0442\u044C")
        << QString("Encoding: Windows-1251") << QString("\u041F\u0440\u0438\u0432\u0435\u0442")
        << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2");
    QTest::newRow("Central European, Windows-1250")
        << QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1")
        << QString("Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144")
        << QString("Encoding: Windows-1250") << QString("\u0142\u0105") << QByteArray("\xB3\xB9");
    QTest::newRow("Western, Windows-1252")
        << QByteArray("Caf\xE9 \x93ok\x94") << QString("Caf\u00E9 \u201Cok\u201D")
        << QString("Encoding: Windows-1252") << QString("\u20AC") << QByteArray("\x80");
    QTest::newRow("UTF-8") << QByteArray("\xD0\x94\xD0\xBE\xD0\xB1\xD1\x80\xD0\xBE")
                           << QString("\u0414\u043E\u0431\u0440\u043E") << QString()
                           << QString("\u041F\u0440\u0438") << QByteArray("\xD0\x9F\xD1\x80\xD0\xB8");
}

// A file that is not UTF-8 shows its text in the code page its bytes
// suggest, says so in the notice, keeps every byte, and saves what is typed
// in that script.
void TestDialogueTabFiles::filesAreReadInTheEncodingTheirBytesSuggest()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    QFETCH(QString, notice);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);

    const QByteArray head = "{1}{" + text + "}{}{}{}{}{}\r\n\t{2}{A";
    const QByteArray tail = "}{}{4}{}{1}{}\r\n\r\n";
    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    const QString path = file("greeting.dlg", head + tail);
    QCOMPARE(messageBoxesDuring([this, path] { open(path); }, QMessageBox::Ok), QStringList());
    QCOMPARE(lastNotice(notices), notice);
    openLine("treeNPC", 1);
    QCOMPARE(child<QPlainTextEdit>(*tab, "maleText")->toPlainText(), shown);

    const QString unchanged = dir->filePath("unchanged.dlg");
    QCOMPARE(messageBoxesDuring([this, unchanged] { saveAs(unchanged); }, QMessageBox::Ok), QStringList());
    QCOMPARE(readFile(unchanged), head + tail);

    child<QRadioButton>(*tab, "radioPC")->click();
    openLine("treePC", 2);
    typeAtEnd(child<QPlainTextEdit>(*tab, "text"), typed);
    const QString edited = dir->filePath("edited.dlg");
    QCOMPARE(messageBoxesDuring([this, edited] { saveAs(edited); }, QMessageBox::Ok), QStringList());
    QCOMPARE(readFile(edited), head + written + tail);
    QCOMPARE(lastNotice(notices), notice);
}

void TestDialogueTabFiles::editsOfLinesWithGroupsKeptAsRead_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("treeName");
    QTest::addColumn<QByteArray>("textBox");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QByteArray>("lockedArea");

    QTest::newRow("PC line with an empty response group")
        << QByteArray("\t{42}{Blind or not...}{}{5}{}{}{co, fl 32}") << QByteArray("treePC")
        << QByteArray("text") << QByteArray("\t{42}{Blind or not... Yes.}{}{5}{}{}{co 0, fl 32}")
        << QByteArray();
    QTest::newRow("NPC line with an unparsable results field")
        << QByteArray("{42}{Who goes there?}{}{}{}{}{ et 1 2, gf 1 1 }") << QByteArray("treeNPC")
        << QByteArray("maleText") << QByteArray("{42}{Who goes there? Yes.}{}{}{}{}{ et 1 2, gf 1 1 }")
        << QByteArray("resultsArea");
    QTest::newRow("NPC line with an unparsable response group")
        << QByteArray("{42}{Who goes there?}{}{}{}{ 9x }{gf 1 1}") << QByteArray("treeNPC")
        << QByteArray("maleText") << QByteArray("{42}{Who goes there? Yes.}{}{}{}{ 9x }{gf 1 1}")
        << QByteArray();
}

// An edit to a line read with a group that did not parse reaches the file;
// the group is written as it was read. Rows of a field kept as written take
// no edits that would be thrown away, and the editor says so.
void TestDialogueTabFiles::editsOfLinesWithGroupsKeptAsRead()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, treeName);
    QFETCH(QByteArray, textBox);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, lockedArea);

    const QByteArray before = "{1}{Hi.}{}{}{}{}{}\r\n\t{41}{Bye.}{}{5}{}{0}{}\r\n";
    open(file("kept.dlg", before + line + "\r\n\r\n"));
    openLine(treeName, 42);
    auto* keptLabel = child<QLabel>(
        treeName == "treePC" ? static_cast<QWidget&>(*pcEditor()) : *npcEditor(), "labelKeptAsRead");
    QVERIFY(!keptLabel->isHidden());
    QVERIFY(!keptLabel->text().isEmpty());
    if (!lockedArea.isEmpty())
        QVERIFY(!child<QWidget>(*npcEditor(), lockedArea)->isEnabled());
    typeAtEnd(child<QPlainTextEdit>(*tab, textBox), " Yes.");

    const QString target = dir->filePath("saved.dlg");
    QCOMPARE(messageBoxesDuring([this, target] { saveAs(target); }, QMessageBox::No), QStringList());
    QCOMPARE(readFile(target), before + saved + "\r\n\r\n");
}

void TestDialogueTabFiles::charactersTypedIntoAWindowsCodePageFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("failure");

    QTest::newRow("e acute") << QString("\u00E9") << QByteArray("\xE9") << QString();
    QTest::newRow("euro sign") << QString("\u20AC") << QByteArray("\x80") << QString();
    QTest::newRow("right single quote") << QString("\u2019") << QByteArray("\x92") << QString();
    QTest::newRow("omega") << QString("\u03A9") << QByteArray()
                           << QString(
                                  "Line 11 holds the character '\u03A9' (U+03A9), which the file's encoding "
                                  "(Windows-1252) cannot hold");
}

// A file not valid in the system encoding keeps every byte not edited; what
// Windows-1252 holds is saved, what it does not is named with its line.
void TestDialogueTabFiles::charactersTypedIntoAWindowsCodePageFile()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QString, failure);

    // Five bytes in a row would look like a Cyrillic word to the guess.
    const QByteArray head = "{10}{Caf\xE9 \x81 \x8D \x8F \x90 \x9D \x93ok\x94}{}{}{}{}{}\r\n\t{11}{A";
    const QByteArray tail = "}{}{4}{}{20}{}\r\n\r\n";
    const QString path = file("cp1252.dlg", head + tail);
    open(path);
    openLine("treePC", 11);
    typeAtEnd(child<QPlainTextEdit>(*tab, "text"), typed);

    if (failure.isEmpty()) {
        QCOMPARE(messageBoxesDuring([this, path] { saveAs(path); }, QMessageBox::Yes),
            QStringList { testsupport::replaceQuestion(path) });
        QCOMPARE(readFile(path), head + written + tail);
        return;
    }
    QTest::ignoreMessage(QtWarningMsg, qPrintable(failure));
    QCOMPARE(messageBoxesDuring([this, path] { saveAs(path); }, QMessageBox::Yes),
        (QStringList {
            testsupport::replaceQuestion(path), QString("Could not save %1.\n%2").arg(path, failure) }));
    QCOMPARE(readFile(path), head + tail);
    QVERIFY(tab->isModified());
}

void TestDialogueTabFiles::shiftEnterBreaksTheLineAsTheFileDoes_data()
{
    QTest::addColumn<QByteArray>("treeName");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("textBox");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("PC text") << QByteArray("treePC") << 2 << QByteArray("text")
                             << QByteArray("\t{2}{Bye.\r\nSee you.}{}{5}{}{1}{}\r\n");
    QTest::newRow("NPC male text") << QByteArray("treeNPC") << 1 << QByteArray("maleText")
                                   << QByteArray("{1}{Hi.\r\nSee you.}{}{}{}{}{}\r\n");
    QTest::newRow("NPC female text") << QByteArray("treeNPC") << 1 << QByteArray("femaleText")
                                     << QByteArray("{1}{Hi.}{\r\nSee you.}{}{}{}{}\r\n");
}

// Shift+Enter breaks the line as Enter does; the file writes a line break
// inside a group as CR LF.
void TestDialogueTabFiles::shiftEnterBreaksTheLineAsTheFileDoes()
{
    QFETCH(QByteArray, treeName);
    QFETCH(int, number);
    QFETCH(QByteArray, textBox);
    QFETCH(QByteArray, saved);

    const QString path = file("lines.dlg", "{1}{Hi.}{}{}{}{}{}\r\n\t{2}{Bye.}{}{5}{}{1}{}\r\n");
    open(path);
    openLine(treeName, number);
    auto* box = child<QPlainTextEdit>(*tab, textBox);
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box, "See you.");
    QVERIFY(!box->toPlainText().contains(QChar::LineSeparator));

    QCOMPARE(messageBoxesDuring([this, path] { saveAs(path); }, QMessageBox::Yes),
        QStringList { testsupport::replaceQuestion(path) });
    const QByteArray written = readFile(path);
    QVERIFY2(written.contains(saved), written.constData());
    QVERIFY(!written.contains("\xE2\x80\xA8"));
}

// Over a control the user has not picked the wheel scrolls the form; every
// spin box and combo box of the line editors and their rows keeps its value.
void TestDialogueTabFiles::wheelLeavesUnfocusedControlsAlone()
{
    open(file("rows.dlg",
        "{1}{Hi.}{}{}{}{}{gf 3 1, gv 2 40}\r\n\t{2}{Bye.}{1}{-8}{$$ 100, in 5}{12}{gv 7 3, al 2}\r\n"));
    const auto values = [](const QWidget& editor) {
        QList<int> out;
        for (const QSpinBox* spin : editor.findChildren<QSpinBox*>())
            out << spin->value();
        for (const QComboBox* combo : editor.findChildren<QComboBox*>())
            out << combo->currentIndex();
        return out;
    };
    const auto turnEveryShownControl = [this](QWidget& editor) {
        int turned = 0;
        QList<QWidget*> controls;
        for (QSpinBox* spin : editor.findChildren<QSpinBox*>())
            controls << spin;
        for (QComboBox* combo : editor.findChildren<QComboBox*>())
            controls << combo;
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(tab.get()) || !control->isEnabled())
                continue;
            testsupport::turnWheel(control, -1);
            testsupport::turnWheel(control, 1);
            ++turned;
        }
        return turned;
    };

    openLine("treePC", 2);
    tree("treePC")->setFocus();
    const QList<int> pcBefore = values(*pcEditor());
    // The line's own controls and the rows of "Results", then of "Tests".
    QVERIFY(turnEveryShownControl(*pcEditor()) >= 4 + 2 * 2);
    child<QToolBox>(*pcEditor(), "toolBox")->setCurrentIndex(0);
    tree("treePC")->setFocus();
    QVERIFY(turnEveryShownControl(*pcEditor()) >= 4 + 2 * 2);
    QCOMPARE(values(*pcEditor()), pcBefore);
    QVERIFY(!pcEditor()->isModified());

    openLine("treeNPC", 1);
    tree("treeNPC")->setFocus();
    const QList<int> npcBefore = values(*npcEditor());
    QVERIFY(turnEveryShownControl(*npcEditor()) >= 2 * 2);
    QCOMPARE(values(*npcEditor()), npcBefore);
    QVERIFY(!tab->isModified());
}

// Lines numbered 1 to 10 over and over, as a hostile file has them: every
// NPC line 1 followed by an NPC line 10 has the range of PC lines 2 to 9,
// each number shown once, and the trees hold one item per line besides.
void TestDialogueTabFiles::manyLinesNumberedOneToTen()
{
    QByteArray bytes;
    for (int k = 0; k < 20000; ++k) {
        const int number = k % 10 + 1;
        const QByteArray n = QByteArray::number(number);
        bytes += number == 1 || number == 10 ? "{" + n + "}{Hello.}{}{}{}{}{}\r\n"
                                             : "\t{" + n + "}{Hi.}{}{4}{}{1}{}\r\n";
    }
    open(file("many.dlg", bytes));
    const DialogueFileNew* model = tab->dialogueFile();
    QVERIFY(model);
    QCOMPARE(tree("treePC")->topLevelItemCount(), 16000);
    QTreeWidget* npcTree = tree("treeNPC");
    QCOMPARE(npcTree->topLevelItemCount(), 4000);

    int owner = -1;
    for (int i = 0; i + 1 < model->npcLines.size() && owner < 0; ++i) {
        if (model->npcLines[i]->number == 1 && model->npcLines[i + 1]->number == 10)
            owner = i;
    }
    QVERIFY(owner >= 0);
    QStringList expected;
    std::set<int> seen;
    for (const auto& line : model->pcLines) {
        if (seen.insert(line->number).second)
            expected << QString::number(line->number);
    }
    QCOMPARE(expected.size(), 8);
    int children = 0;
    for (int i = 0; i < npcTree->topLevelItemCount(); ++i)
        children += npcTree->topLevelItem(i)->childCount();
    QCOMPARE(children, 8);
    QStringList shown;
    for (int c = 0; c < npcTree->topLevelItem(owner)->childCount(); ++c)
        shown << npcTree->topLevelItem(owner)->child(c)->text(1);
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestDialogueTabFiles)
#include "test_dialogue_tab_files.moc"
