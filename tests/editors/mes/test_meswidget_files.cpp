/*
 * Qt Test cases for the Mes editor tab's file handling: choosing and switching text encodings,
 * refusing saves that would change bytes nobody edited, saves that fail, and what Save As leaves
 * the tab holding. Each slot builds a file with fixture(), loads it into the shared widget, drives
 * it by clicks or direct setText, then checks the bytes on disk, the table text, the modified flag
 * and the texts of the boxes shown. Answers to message boxes and file choosers are queued with
 * testsupport helpers before the click that shows them. The modalsDuring and messageBoxesDuring
 * helpers return the texts of the boxes an action showed. Slots ending in _data supply the rows
 * that the slot of the same name reads with QFETCH.
 */
#include "MesWidgetFixture.h"
#include "ModalAnswer.h"
#include "Mounts.h"
#include "OtherUser.h"
#include "RealData.h"
#include "SaveQuestionTexts.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>

#include <memory>
#include <optional>

using namespace mesfixtures;

// Text encodings in the Mes tab, and saves that fail.
class TestMesWidgetFiles : public MesWidgetFixture {
    Q_OBJECT

private slots:
    void encodingChangeRereadsFile();
    void encodingChangeWithEditsAsks_data();
    void encodingChangeWithEditsAsks();
    void encodingThatReadsNothingIsNotTaken();
    void fileInAnotherCodePage();
    void encodingSelectorSortedAndTypable();
    void encodingSelectorFilledWhenFirstShown();
    void tabFitsASmallScreen();
    void unwritableCharacterShownWithItsLine();
    void failedSaveReportsAndKeepsEdits_data();
    void failedSaveReportsAndKeepsEdits();
    void saveOnFullDiskKeepsOldBytes_data();
    void saveOnFullDiskKeepsOldBytes();
    void failedSaveAsKeepsEdits();
    void utf8ReadInAnotherEncodingIsNamed_data();
    void utf8ReadInAnotherEncodingIsNamed();
    void saveRefusedBeforeAnyQuestion_data();
    void saveRefusedBeforeAnyQuestion();
    void changeOnDiskAsksBeforeOverwriting_data();
    void changeOnDiskAsksBeforeOverwriting();
    void fileWritableOnlyInPlaceAsksFirst_data();
    void fileWritableOnlyInPlaceAsksFirst();
    void saveAsStartsAtTheOpenFileAndAddsItsKind_data();
    void saveAsStartsAtTheOpenFileAndAddsItsKind();
    void afterSaveAsTheTabHoldsTheCopy_data();
    void afterSaveAsTheTabHoldsTheCopy();

private:
    // Puts an X in front of the text of the first entry.
    void editFirstItem();
};

// Clicking column 1 of row 0 loads that entry into itemView, and moving the cursor to the start
// puts the typed X before the old text. So "Hello" becomes "XHello", and a second call gives
// "XXHello", as the later checks expect.
void TestMesWidgetFiles::editFirstItem()
{
    clickCell(0, 1);
    itemView->setFocus();
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, "X");
}

// The fixture holds bytes that do not decode as UTF-8, the encoding the tab reads by default.
// Loading shows one warning naming the likely encoding and fills the cell with six replacement
// characters, one per undecodable byte. Save stays disabled because nothing was edited.
void TestMesWidgetFiles::encodingChangeRereadsFile()
{
    const QString path = fixture("ru.mes", "{1}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n");
    const QStringList warned = testsupport::modalsDuring([&] { widget->loadMes(path); });
    QCOMPARE(warned.size(), 1);
    QVERIFY2(warned[0].contains("likely windows-1251"), qPrintable(warned[0]));
    QCOMPARE(table->item(0, 1)->text(), QString(6, QChar::ReplacementCharacter));
    QVERIFY(!saveButton->isEnabled());

    // Nothing to lose: no question.
    const QStringList asked
        = testsupport::modalsDuring([this] { encodingSelect->setCurrentText("windows-1251"); });
    // With no edits, switching the encoding rereads the file without asking anything.
    QCOMPARE(asked, QStringList());
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("Привет"));
    QVERIFY(!saveButton->isEnabled());

    // Saving uses the chosen encoding too.
    const QString copy = dir->filePath("copy.mes");
    // The copy's bytes equal the original's, so the text was encoded back in windows-1251 rather
    // than in UTF-8.
    saveAs(copy);
    QCOMPARE(readFile(copy), QByteArray("{1}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n"));
}

void TestMesWidgetFiles::encodingChangeWithEditsAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// With an edit pending, switching the encoding asks before rereading. Yes rereads in the new
// encoding and drops the edit. No puts the selector back on UTF-8 and keeps the edit and the
// enabled Save button.
void TestMesWidgetFiles::encodingChangeWithEditsAsks()
{
    QFETCH(bool, yes);
    const QString path = fixture("a.mes", "{1}{Hello}\r\n");
    widget->loadMes(path);
    editCell(0, 1, "Changed");

    testsupport::answerMessageBox(yes ? QMessageBox::Yes : QMessageBox::No);
    encodingSelect->setCurrentText("windows-1251");
    QCOMPARE(testsupport::lastMessageBoxText(), QString("Really reload? You will lose all changes made"));
    QCOMPARE(encodingSelect->currentText(), yes ? QString("windows-1251") : QString("UTF-8"));
    QCOMPARE(table->item(0, 1)->text(), yes ? QString("Hello") : QString("Changed"));
    QCOMPARE(widget->isModified(), !yes);
    QCOMPARE(saveButton->isEnabled(), !yes);
    // Neither answer touches the file; only a save writes.
    QCOMPARE(readFile(path), QByteArray("{1}{Hello}\r\n"));
    if (!yes) {
        // Still saved in the encoding shown.
        testsupport::answerMessageBox(QMessageBox::Yes);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QCOMPARE(readFile(path), QByteArray("{1}{Changed}\r\n"));
    }
}

// Reading these ASCII bytes as UTF-16LE leaves no line that starts with '{'. The switch is refused
// through the warning label rather than a modal box, and the selector and table keep their UTF-8
// state.
void TestMesWidgetFiles::encodingThatReadsNothingIsNotTaken()
{
    const QString path = fixture("a.mes", "{1}{Hello}\r\n");
    widget->loadMes(path);
    QCOMPARE(
        testsupport::modalsDuring([this] { encodingSelect->setCurrentText("UTF-16LE"); }), QStringList());
    auto* warning = widget->findChild<QLabel*>("encodingWarning");
    QVERIFY(warning->isVisible());
    QCOMPARE(warning->text(),
        "Could not open " + path + " as UTF-16LE: no line begins with '{'. The encoding stays UTF-8.");
    QCOMPARE(encodingSelect->currentText(), QString("UTF-8"));
    QCOMPARE(table->item(0, 1)->text(), QString("Hello"));
    // Saved as it was read.
    editCell(0, 1, "Hi");
    testsupport::answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(readFile(path), QByteArray("{1}{Hi}\r\n"));
}

void TestMesWidgetFiles::fileInAnotherCodePage()
{
    const QByteArray bytes("// Windows-1252\r\n{1}{Caf\xE9}\r\n{2}{\x93"
                           "Gr\xFC\xDF"
                           "e\x94}\r\n{3}{plain}\r\n");
    const QString path = fixture("western.mes", bytes);
    const QStringList told = testsupport::modalsDuring([&] { widget->loadMes(path); });
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(
                 path + " cannot be read exactly as UTF-8:\nline 2: byte 0xE9 cannot be read as UTF-8"),
        qPrintable(told[0]));
    QVERIFY2(told[0].contains("likely windows-1252"), qPrintable(told[0]));
    auto* warning = widget->findChild<QLabel*>("encodingWarning");
    QVERIFY(warning->isVisible());
    QVERIFY(warning->text().contains("windows-1252"));

    // Edited and saved in UTF-8: refused, the file as it was.
    editCell(2, 1, "edited");
    const QStringList refused
        = testsupport::messageBoxesDuring([this] { QTest::mouseClick(saveButton, Qt::LeftButton); });
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused[0].contains("line 2: byte 0xE9 cannot be read as UTF-8"), qPrintable(refused[0]));
    QCOMPARE(readFile(path), bytes);
    QVERIFY(widget->isModified());

    // Read in its own code page: nothing to warn about, and a save changes
    // the bytes of the edited line alone.
    testsupport::answerMessageBox(QMessageBox::Yes);
    QCOMPARE(testsupport::modalsDuring([this] { encodingSelect->setCurrentText("windows-1252"); }).size(), 0);
    QCOMPARE(testsupport::lastMessageBoxText(), QString("Really reload? You will lose all changes made"));
    QVERIFY(!warning->isVisible());
    QCOMPARE(table->item(1, 1)->text(), QString::fromUtf8("“Grüße”"));
    // Typed as a paste would bring it: the key helper takes ASCII only.
    table->item(0, 1)->setText(QString::fromUtf8("Café au lait"));
    testsupport::answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    // Only the edited entry's bytes change. The é is written back as the single byte 0xE9, and the
    // comment line and the other entries keep their bytes.
    QByteArray expected = bytes;
    expected.replace("{1}{Caf\xE9}", "{1}{Caf\xE9 au lait}");
    QCOMPARE(readFile(path), expected);
    QVERIFY(!widget->isModified());
}

// Adjacent names must be in case-insensitive order and must not repeat; a list of zero or one
// names passes trivially.
void TestMesWidgetFiles::encodingSelectorSortedAndTypable()
{
    QStringList names;
    for (int i = 0; i < encodingSelect->count(); ++i)
        names << encodingSelect->itemText(i);
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(names[i - 1].compare(names[i], Qt::CaseInsensitive) <= 0 && names[i - 1] != names[i],
            qPrintable(names[i - 1] + " before " + names[i]));

    widget->loadMes(fixture("a.mes", "{1}{Hello}\r\n"));
    encodingSelect->setFocus();
    // Typing a full name into the focused selector makes it current. The ASCII text reads the same
    // in either encoding, and with no edits no question is asked.
    QTest::keyClicks(encodingSelect, "windows-1252");
    QCOMPARE(encodingSelect->currentText(), QString("windows-1252"));
    QCOMPARE(table->item(0, 1)->text(), QString("Hello"));
}

// Filling the selector when it is first shown changes nothing around it:
// its width is the form's, not its longest name's.
void TestMesWidgetFiles::encodingSelectorFilledWhenFirstShown()
{
    // Before it is shown, the selector holds only the encoding passed to the constructor. After
    // showing, it holds the whole encodingList, and the size hints recorded beforehand must be
    // unchanged.
    MesWidget hidden(nullptr, QStringLiteral("UTF-8"));
    auto* select = hidden.findChild<QComboBox*>("encodingSelect");
    QCOMPARE(select->count(), 1);
    QCOMPARE(select->currentText(), QString("UTF-8"));
    const QSize hint = select->sizeHint();
    const QSize tabHint = hidden.minimumSizeHint();

    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    QCOMPARE(select->count(), MesWidget::encodingList().size());
    QCOMPARE(select->currentText(), QString("UTF-8"));
    QCOMPARE(select->sizeHint(), hint);
    QCOMPARE(hidden.minimumSizeHint(), tabHint);
}

// The main window puts the tab beside the message tree (at least 200 pixels
// wide), inside some 30 pixels of margins and frames, and must fit a screen
// 1024 pixels wide.
void TestMesWidgetFiles::tabFitsASmallScreen()
{
    // Placed in a window with the window's font as the settings file gives it
    // by default.
    QWidget window;
    // The font is set on the window so that the tab inherits it through the parent chain once the
    // layout reparents it.
    window.setFont(QFont("DejaVu Sans", 11));
    auto* placed = new MesWidget(nullptr, QStringLiteral("UTF-8"));
    (new QHBoxLayout(&window))->addWidget(placed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int width = placed->minimumSizeHint().width();
    // The budget is 1024 - 200 - 40 = 784 pixels, which leaves about 10 pixels of slack beyond the
    // margins described above.
    QVERIFY2(width <= 1024 - 200 - 40, qPrintable(QString::number(width)));

    // Every name can still be read in the list that drops down.
    window.resize(window.minimumSizeHint());
    auto* select = testsupport::child<QComboBox>(*placed, "encodingSelect");
    QTRY_COMPARE(select->width(), select->minimumSizeHint().width());
    int widest = 0;
    for (const QByteArray& name : MesWidget::encodingList())
        widest = std::max(widest, select->fontMetrics().horizontalAdvance(QString::fromLatin1(name)));
    // At least one name must be wider than the closed combo box, or the popup check below would
    // prove nothing.
    QVERIFY(widest > select->width());
    // These two warnings, which the platform plugin prints when the popup opens, are declared
    // expected so they do not show up in the test log.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
    select->showPopup();
    // The drop-down window grows past the widest name even though the closed box is narrower.
    QVERIFY(select->view()->window()->width() > widest);
    select->hidePopup();
}

void TestMesWidgetFiles::unwritableCharacterShownWithItsLine()
{
    const QString path = fixture("a.mes", "// head\r\n{1}{a}\r\n{2}{b}\r\n");
    widget->loadMes(path);
    encodingSelect->setCurrentText("windows-1252");
    table->item(1, 1)->setText(QString::fromUtf8("Ω"));
    const QString reason = QString::fromUtf8("line 3: 'Ω' U+03A9 cannot be written in windows-1252");
    QCOMPARE(testsupport::messageBoxesDuring([this] { QTest::mouseClick(saveButton, Qt::LeftButton); }),
        QStringList { "Could not save " + path + ":\n" + reason });
    QVERIFY(widget->isModified());
    QCOMPARE(readFile(path), QByteArray("// head\r\n{1}{a}\r\n{2}{b}\r\n"));
}

// Each row gives a file kind and its content; the .dlg row carries the extra empty fields of its
// format.
void TestMesWidgetFiles::failedSaveReportsAndKeepsEdits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("message file") << "a.mes" << QByteArray("{10}{Hello}\r\n");
    QTest::newRow("old-style dialogue table") << "a.dlg" << QByteArray("{10}{Hello}{}{}{}{}{}\r\n");
}

// The edit is typed by hand here, the same way editFirstItem does it.
void TestMesWidgetFiles::failedSaveReportsAndKeepsEdits()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    widget->loadMes(fixture(name, bytes));
    clickCell(0, 1);
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, "X");
    // A path under a regular file, which no folder can be.
    const QString plain = fixture("plain", "not a folder");
    const QString target = plain + "/" + name;

    // The handler runs on the file chooser. It first queues Ok for the error box that will follow,
    // then picks the target and accepts. done() is called through QDialog, where it is public; the
    // virtual call still reaches QFileDialog's override.
    testsupport::answerNextModal([target](QWidget* modal) {
        testsupport::answerMessageBox(QMessageBox::Ok);
        auto* chooser = static_cast<QFileDialog*>(modal);
        chooser->selectFile(target);
        static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
    });
    // The failed save logs a Qt warning that starts with "Cannot save" and the target. It is
    // declared expected here.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(target)));
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
    const QString told = testsupport::lastMessageBoxText();
    QVERIFY2(told.startsWith("Could not save file to " + target + ":\nCannot save " + target + ": "),
        qPrintable(told));
    QVERIFY(saveButton->isEnabled());
    QVERIFY(widget->isModified());
    QCOMPARE(table->item(0, 1)->text(), QString("XHello"));
    // The regular file that blocks the path is left as it was.
    QCOMPARE(readFile(plain), QByteArray("not a folder"));
}

// Reuses the two file kinds of the failed-save rows.
void TestMesWidgetFiles::saveOnFullDiskKeepsOldBytes_data()
{
    failedSaveReportsAndKeepsEdits_data();
}

// The small filesystem is filled after loading, so the 4000-character entry no longer fits when
// saved. Yes answers the overwrite question and Ok the error box.
void TestMesWidgetFiles::saveOnFullDiskKeepsOldBytes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QString path = disk.filePath(name);
    QVERIFY(writeFile(path, bytes));
    widget->loadMes(path);
    editCell(0, 1, QString(4000, 'x'));
    QVERIFY(disk.fill());

    answerTwoMessageBoxes(QMessageBox::Yes, QMessageBox::Ok);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(path)));
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QVERIFY(testsupport::lastMessageBoxText().startsWith("Could not save file to " + path + ":\n"));
    // The failed write leaves the old bytes whole, not a truncated file. The edit stays in the
    // table and Save stays enabled.
    QCOMPARE(readFile(path), bytes);
    QVERIFY(saveButton->isEnabled());
    QCOMPARE(table->item(0, 1)->text(), QString(4000, 'x'));
}

void TestMesWidgetFiles::failedSaveAsKeepsEdits()
{
    widget->loadMes(fixture("a.mes", "{10}{Hello}\r\n"));
    clickCell(0, 1);
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, "X");
    // The folder "missing" is never created, so a write under it cannot succeed.
    const QString unreachable = dir->filePath("missing/a.mes");

    testsupport::answerNextModal([unreachable](QWidget* modal) {
        testsupport::answerMessageBox(QMessageBox::Ok);
        auto* chooser = static_cast<QFileDialog*>(modal);
        chooser->selectFile(unreachable);
        static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot save .*missing/a\\.mes"));
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
    // The chooser resolves a path in a missing folder its own way; the box
    // names what it chose.
    const QString told = testsupport::lastMessageBoxText();
    QVERIFY2(told.startsWith("Could not save file to ") && told.contains("missing/a.mes:\nCannot save "),
        qPrintable(told));
    QCOMPARE(table->item(0, 1)->text(), QString("XHello"));
    QVERIFY(saveButton->isEnabled());
}

// Each row gives an encoding to read in, the bytes, and the expected problem text; an empty
// problem means no warning is expected. The first two rows hold a UTF-8 sequence that the test
// names as '’'.
void TestMesWidgetFiles::utf8ReadInAnotherEncodingIsNamed_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray lets("// Dialogue\r\n{6}{Let\xE2\x80\x99s Go.}\r\n");
    QTest::newRow("windows-1252")
        << "windows-1252" << lets
        << QString::fromUtf8(
               "line 2: the bytes E2 80 99 are UTF-8 for '’', which windows-1252 reads as 'â€™'");
    // Latin-1 reads two of the bytes as control characters, not shown.
    QTest::newRow("ISO-8859-1") << "ISO-8859-1" << lets
                                << QString::fromUtf8("line 2: the bytes E2 80 99 are UTF-8 for '’'");
    // Bytes below 0x80 read the same in windows-1252 and UTF-8, so nothing is reported.
    QTest::newRow("ASCII alone is read alike")
        << "windows-1252" << QByteArray("{6}{Let's Go.}\r\n") << QString();
}

// A UTF-8 file read in another encoding, as after choosing one for another
// file, is named as a file in another code page read as UTF-8 is.
void TestMesWidgetFiles::utf8ReadInAnotherEncodingIsNamed()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    // The encoding is chosen before the load, so the new file is read in it rather than in UTF-8.
    encodingSelect->setCurrentText(encoding);
    const QString path = fixture("lets.mes", bytes);
    const QStringList told = testsupport::modalsDuring([&] { widget->loadMes(path); });
    auto* warning = widget->findChild<QLabel*>("encodingWarning");
    if (problem.isEmpty()) {
        QCOMPARE(told, QStringList());
        QVERIFY(!warning->isVisible());
        return;
    }
    QCOMPARE(told,
        QStringList { path + " cannot be read exactly as " + encoding + ":\n" + problem
            + "\n\nIt will not be saved in this encoding, so that no byte changes where nobody edited. Its "
              "own encoding is likely UTF-8: choose it under \"File encoding\"." });
    QVERIFY(warning->isVisible());
    QCOMPARE(warning->text(),
        "Not saved in " + encoding + ", which does not read this file exactly (" + problem
            + "). Its own encoding is likely UTF-8.");

    // What is typed would go into the file in the other encoding.
    editFirstItem();
    // The save is refused with one box and no overwrite question, and the file keeps its bytes.
    QCOMPARE(testsupport::modalsDuring([this] { QTest::mouseClick(saveButton, Qt::LeftButton); }).size(), 1);
    QCOMPARE(readFile(path), bytes);

    // The tab is modified, so switching to UTF-8 asks to reload; Yes rereads, the warning goes
    // away, and the curly quote reads correctly.
    testsupport::answerMessageBox(QMessageBox::Yes);
    encodingSelect->setCurrentText("UTF-8");
    QVERIFY(!warning->isVisible());
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("Let’s Go."));
}

// Each save button gets two rows. One is a file with byte 0xE9 read as UTF-8; the other is an
// ASCII file read as windows-1252, which the test then fills with Ω. addRow's %s puts the button's
// object name into the row name.
void TestMesWidgetFiles::saveRefusedBeforeAnyQuestion_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray western("{1}{plain}\r\n{2}{Caf\xE9}\r\n");
    const QString notExact = "the file was not read exactly (line 2: byte 0xE9 cannot be read as UTF-8); "
                             "saving it would change what nobody edited";
    const QString omega = QString::fromUtf8("line 1: 'Ω' U+03A9 cannot be written in windows-1252");
    for (const char* button : { "saveButton", "saveAsButton" }) {
        QTest::addRow("%s, not read exactly", button) << button << "UTF-8" << western << notExact;
        QTest::addRow("%s, a character the encoding lacks", button)
            << button << "windows-1252" << QByteArray("{1}{plain}\r\n") << omega;
    }
}

// A save that would be refused whatever the answers is refused before any
// question or file chooser, and the file and the edits stay.
void TestMesWidgetFiles::saveRefusedBeforeAnyQuestion()
{
    QFETCH(QString, button);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    // The encoding is set before the load so the file is read in it. Any warning the load shows is
    // collected and ignored.
    encodingSelect->setCurrentText(encoding);
    const QString path = fixture("a.mes", bytes);
    testsupport::modalsDuring([&] { widget->loadMes(path); });
    // As a paste brings it: the key helper types ASCII only.
    table->item(0, 1)->setText(QString::fromUtf8("Ω"));

    const QStringList shown = testsupport::modalsDuring(
        [&] { QTest::mouseClick(testsupport::child<QPushButton>(*widget, button), Qt::LeftButton); });
    // The single box gives the refusal reason. For UTF-8 it is the inexact read, since Ω can be
    // written in UTF-8; for windows-1252 it is Ω. No overwrite question or file chooser comes
    // before it.
    QCOMPARE(shown, QStringList { "Could not save " + path + ":\n" + problem });
    QCOMPARE(readFile(path), bytes);
    QVERIFY(widget->isModified());
    // The folder still holds only the fixture, so neither button wrote a copy or any other file.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "a.mes" });
}

// The two file kinds are crossed with Yes and No, which gives four rows.
void TestMesWidgetFiles::changeOnDiskAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    for (const auto& [name, bytes] : { std::pair("a.mes", QByteArray("{10}{Hello}\r\n")),
             std::pair("a.dlg", QByteArray("{10}{Hello}{}{}{}{}{}\r\n")) }) {
        QTest::addRow("%s, Yes overwrites", name) << name << bytes << QMessageBox::Yes;
        QTest::addRow("%s, No keeps the other program's file", name) << name << bytes << QMessageBox::No;
    }
}

void TestMesWidgetFiles::changeOnDiskAsksBeforeOverwriting()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QMessageBox::StandardButton, answer);
    const QString path = fixture(name, bytes);
    widget->loadMes(path);
    editFirstItem();
    // Another writer replaces the file after the load, so the tab's last read no longer matches
    // the disk.
    const QByteArray theirs = QByteArray(bytes).replace("Hello", "Changed elsewhere");
    QVERIFY(writeFile(path, theirs));

    // The one question of this save, in place of "Overwrite file?".
    QCOMPARE(
        testsupport::messageBoxesDuring([this] { QTest::mouseClick(saveButton, Qt::LeftButton); }, answer),
        QStringList { testsupport::changedOnDiskQuestion(path) });
    // Yes writes the tab's text over the other program's; No leaves their bytes and keeps the tab
    // modified. The table shows the edit either way.
    const bool yes = answer == QMessageBox::Yes;
    const QByteArray ours = QByteArray(bytes).replace("Hello", "XHello");
    QCOMPARE(readFile(path), yes ? ours : theirs);
    QCOMPARE(widget->isModified(), !yes);
    QCOMPARE(table->item(0, 1)->text(), QString("XHello"));

    // Once saved, the file is the tab's own again: the next save asks only
    // its usual question.
    if (yes) {
        editFirstItem();
        QCOMPARE(testsupport::messageBoxesDuring(
                     [this] { QTest::mouseClick(saveButton, Qt::LeftButton); }, QMessageBox::Yes),
            QStringList { "Overwrite file?" });
        QCOMPARE(readFile(path), QByteArray(bytes).replace("Hello", "XXHello"));
    }
}

// Each kind of folder is paired with each answer, which gives four rows.
void TestMesWidgetFiles::fileWritableOnlyInPlaceAsksFirst_data()
{
    QTest::addColumn<bool>("sharedFolder");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    for (const bool shared : { false, true }) {
        const char* where
            = shared ? "another user's file in a folder with the sticky bit" : "read-only folder";
        QTest::addRow("%s, Yes writes in place", where) << shared << QMessageBox::Yes;
        QTest::addRow("%s, No keeps file and edits", where) << shared << QMessageBox::No;
    }
}

// Where the file can be written but not replaced by a new file, the one
// question of the save is whether to write it in place, saying why.
void TestMesWidgetFiles::fileWritableOnlyInPlaceAsksFirst()
{
    QFETCH(bool, sharedFolder);
    QFETCH(QMessageBox::StandardButton, answer);
    const QByteArray bytes("{10}{Hello}\r\n");
    // Only one of the two helpers is built, depending on the row, and it lives until the slot
    // returns. That keeps its folder in place for the checks below.
    std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
    std::unique_ptr<testsupport::SharedFolder> shared;
    QString path;
    QString question;
    // The shared case is skipped when the helper reports it cannot set up; its why() text becomes
    // the skip reason.
    if (sharedFolder) {
        shared = std::make_unique<testsupport::SharedFolder>("a.mes", bytes);
        if (!shared->isReady())
            QSKIP(qPrintable(shared->why()));
        path = shared->filePath();
        question = testsupport::ownerOnlyQuestion(shared->folder(), "a.mes");
    } else {
        readOnly = std::make_unique<testsupport::ReadOnlyFolder>("a.mes", bytes);
        TOMEWICK_REQUIRE_MOUNT(*readOnly);
        path = readOnly->filePath();
        question = testsupport::inPlaceQuestion(readOnly->folder(), "a.mes");
    }
    widget->loadMes(path);
    editFirstItem();

    QStringList asked;
    {
        // The user who may write the file but does not own it saves.
        std::optional<testsupport::AsAnotherUser> user;
        // The other user is taken on only in the shared case, and its object ends at the close of
        // the block, so it spans the save alone. The question names the folder, and which helper
        // builds it depends on the row.
        if (sharedFolder && !user.emplace().isReady())
            QSKIP(qPrintable(user->why()));
        asked = testsupport::messageBoxesDuring(
            [this] { QTest::mouseClick(saveButton, Qt::LeftButton); }, answer);
    }
    QCOMPARE(asked, QStringList { question });
    const bool yes = answer == QMessageBox::Yes;
    // Yes writes the edit into the existing file; No leaves the file, the edit and the enabled
    // Save button as they were.
    QCOMPARE(readFile(path), yes ? QByteArray("{10}{XHello}\r\n") : bytes);
    QCOMPARE(widget->isModified(), !yes);
    QCOMPARE(saveButton->isEnabled(), !yes);
}

// The saved name in each row is the chooser's answer plus the kind's extension. That extension is
// lower case even when the open file's extension is upper case.
void TestMesWidgetFiles::saveAsStartsAtTheOpenFileAndAddsItsKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("saved");
    QTest::newRow("message file") << "a.mes" << QByteArray("{10}{Hello}\r\n") << "copy.mes";
    QTest::newRow("old-style dialogue table")
        << "b.DLG" << QByteArray("{10}{Hello}{}{}{}{}{}\r\n") << "copy.dlg";
}

void TestMesWidgetFiles::saveAsStartsAtTheOpenFileAndAddsItsKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, saved);
    QDir(dir->path()).mkdir("game");
    const QString path = fixture("game/" + name, bytes);
    widget->loadMes(path);
    editFirstItem();

    // ChooserStart records the folder and name the chooser opened with. The answer "game/copy" has
    // no extension, so the tab must add one.
    testsupport::ChooserStart start;
    testsupport::answerFileDialog(dir->filePath("game/copy"), &start);
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
    // The chooser opens beside the open file, named after it.
    QCOMPARE(start.folder, dir->filePath("game"));
    QCOMPARE(start.name, name);
    QCOMPARE(readFile(dir->filePath("game/" + saved)), QByteArray(bytes).replace("Hello", "XHello"));
    // The original keeps its bytes; only the copy gets the edit.
    QCOMPARE(readFile(path), bytes);
    // The copy is open now, unedited.
    QVERIFY(!widget->isModified());
    QCOMPARE(table->item(0, 1)->text(), QString("XHello"));
}

// Each row names what the tab does after Save As; the slot branches on the string.
void TestMesWidgetFiles::afterSaveAsTheTabHoldsTheCopy_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("Save") << "save";
    QTest::newRow("Save As") << "save as";
    QTest::newRow("Reload file") << "reload";
    QTest::newRow("another encoding") << "encoding";
}

// After Save As the tab holds the copy: it says so once, and whatever it does
// next with a file it does with the copy, never with the file it was handed.
void TestMesWidgetFiles::afterSaveAsTheTabHoldsTheCopy()
{
    QFETCH(QString, then);
    const QByteArray bytes("{10}{Hello}\r\n");
    QDir(dir->path()).mkdir("game");
    QDir(dir->path()).mkdir("other");
    const QString path = fixture("game/a.mes", bytes);
    widget->loadMes(path);
    editFirstItem();
    // The spy counts heldFileChanged signals; the first argument is the path of the file the tab
    // now holds.
    QSignalSpy held(widget.get(), &EditorTab::heldFileChanged);
    const QString copy = dir->filePath("other/copy.mes");
    saveAs(copy);
    // Save As emits the signal exactly once, with the copy's path, and leaves the tab unmodified.
    QCOMPARE(held.count(), 1);
    QCOMPARE(held.first().first().toString(), copy);
    QVERIFY(!widget->isModified());

    editFirstItem();
    if (then == "save") {
        testsupport::answerMessageBox(QMessageBox::Yes);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        // Save writes to the copy: the second X lands there and not in the original.
        QCOMPARE(readFile(copy), QByteArray("{10}{XXHello}\r\n"));
    } else if (then == "save as") {
        testsupport::ChooserStart start;
        testsupport::answerFileDialog(QString(), &start);
        // The chooser is answered with an empty path. It opens in the copy's folder under the
        // copy's name.
        QTest::mouseClick(saveAsButton, Qt::LeftButton);
        QCOMPARE(start.folder, dir->filePath("other"));
        QCOMPARE(start.name, QString("copy.mes"));
    } else if (then == "reload") {
        testsupport::answerMessageBox(QMessageBox::Yes);
        QTest::mouseClick(reloadButton, Qt::LeftButton);
        // Reloading reads the copy, which holds XHello. Rereading the original would have given
        // Hello.
        QCOMPARE(table->item(0, 1)->text(), QString("XHello"));
    } else {
        testsupport::answerMessageBox(QMessageBox::Yes);
        // The encoding switch rereads the copy after the Yes to the reload question.
        encodingSelect->setCurrentText("windows-1252");
        QCOMPARE(encodingSelect->currentText(), QString("windows-1252"));
        QCOMPARE(table->item(0, 1)->text(), QString("XHello"));
    }
    // Every queued answer was used, so each branch showed exactly the boxes expected. The original
    // is untouched, and no second heldFileChanged was emitted.
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(held.count(), 1);
}

QTEST_MAIN(TestMesWidgetFiles)
#include "test_meswidget_files.moc"
