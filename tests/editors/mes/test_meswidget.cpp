#include "MesFixtures.h"
#include "MesWidget.h"
#include "ModalAnswer.h"
#include "Mounts.h"
#include "RealData.h"
#include "Warnings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <memory>

using namespace mesfixtures;

namespace {

QStringList headers(const QTableWidget* table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return texts;
}

// Presses `first` in the next message box and `second` in the one that
// follows it.
void answerTwoMessageBoxes(QMessageBox::StandardButton first, QMessageBox::StandardButton second)
{
    testsupport::answerNextModal([=](QWidget* modal) {
        testsupport::answerMessageBox(second);
        static_cast<QMessageBox*>(modal)->button(first)->click();
    });
}

} // namespace

class TestMesWidget : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyWithOnlySaveAs();
    void unknownEncodingFallsBackToUtf8();
    void languageChangeReappliesFormTexts();
    void opensWithHeadersOfItsKind_data();
    void opensWithHeadersOfItsKind();
    void tableEditReachesModel();
    void itemViewEditReachesModel();
    void typingBeforeChoosingACellChangesNothing();
    void clickChangesNothing();
    void typingKeepsWhatWasNotTyped();
    void commentaryKeepsWhatWasNotTyped();
    void encodingChangeRereadsFile();
    void encodingChangeWithEditsAsks_data();
    void encodingChangeWithEditsAsks();
    void encodingThatReadsNothingIsNotTaken();
    void fileInAnotherCodePage();
    void encodingSelectorSortedAndTypable();
    void encodingSelectorFilledWhenFirstShown();
    void saveAsksAndWrites_data();
    void saveAsksAndWrites();
    void failedSaveReportsAndKeepsEdits_data();
    void failedSaveReportsAndKeepsEdits();
    void saveOnFullDiskKeepsOldBytes_data();
    void saveOnFullDiskKeepsOldBytes();
    void failedSaveAsKeepsEdits();
    void unwritableCharacterShownWithItsLine();
    void cancelledSaveAsCommitsOnly();
    void saveAsBeforeAnyFile();
    void reloadAsks_data();
    void reloadAsks();
    void reloadOfVanishedFileClearsTab();
    void refusedFileClearsTab_data();
    void refusedFileClearsTab();
    void entriesKeptAsWrittenGiveANotice();
    void negativeNumbersSurviveShowing();
    void shortDialogueLineShowsEmptyCells();
    void realDataSurvivesShowingAndSaving_data();
    void realDataSurvivesShowingAndSaving();

private:
    QString fixture(const QString& name, const QByteArray& bytes);
    void clickCell(int row, int column);
    void editCell(int row, int column, const QString& text);
    void saveAs(const QString& path);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MesWidget> widget;
    QTableWidget* table = nullptr;
    QPlainTextEdit* itemView = nullptr;
    QLineEdit* completeLine = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* reloadButton = nullptr;
    QComboBox* encodingSelect = nullptr;
};

void TestMesWidget::init()
{
    testsupport::failOnUnexpectedWarnings();
    dir = std::make_unique<QTemporaryDir>();
    widget = std::make_unique<MesWidget>(nullptr, QStringLiteral("UTF-8"));
    widget->resize(900, 700);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    table = widget->findChild<QTableWidget*>("table");
    itemView = widget->findChild<QPlainTextEdit*>("itemView");
    completeLine = widget->findChild<QLineEdit*>("completeLine");
    saveButton = widget->findChild<QPushButton*>("saveButton");
    saveAsButton = widget->findChild<QPushButton*>("saveAsButton");
    reloadButton = widget->findChild<QPushButton*>("reloadButton");
    encodingSelect = widget->findChild<QComboBox*>("encodingSelect");
    QVERIFY(
        table && itemView && completeLine && saveButton && saveAsButton && reloadButton && encodingSelect);
}

void TestMesWidget::cleanup()
{
    QCOMPARE(testsupport::pendingAnswers(), 0);
    widget.reset();
}

QString TestMesWidget::fixture(const QString& name, const QByteArray& bytes)
{
    const QString path = dir->filePath(name);
    if (!writeFile(path, bytes))
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

void TestMesWidget::clickCell(int row, int column)
{
    const QRect rect = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestMesWidget::editCell(int row, int column, const QString& text)
{
    table->setCurrentCell(row, column);
    table->editItem(table->item(row, column));
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text through a queued call.
    QTRY_COMPARE(table->item(row, column)->text(), text);
}

void TestMesWidget::saveAs(const QString& path)
{
    testsupport::answerFileDialog(path);
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
}

void TestMesWidget::startsEmptyWithOnlySaveAs()
{
    QCOMPARE(headers(table), (QStringList { "#", "Contents", "Comment" }));
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(saveAsButton->isEnabled());
    for (const char* name : { "editCommentary", "table", "itemView", "encodingLabel", "encodingSelect",
             "completeLine", "saveButton", "reloadButton" })
        QVERIFY2(!widget->findChild<QWidget*>(name)->isEnabled(), name);
    QCOMPARE(encodingSelect->currentText(), QString("UTF-8"));
    QCOMPARE(encodingSelect->count(), MesWidget::encodingList().size());
    for (const QByteArray& name : QTextCodec::availableCodecs())
        QVERIFY2(
            MesWidget::encodingList().contains(name) || !QTextCodec::codecForName(name), name.constData());
    for (const char* name : { "UTF-8", "windows-1251", "windows-1252", "ISO-8859-1" })
        QVERIFY(encodingSelect->findText(name) >= 0);
}

void TestMesWidget::unknownEncodingFallsBackToUtf8()
{
    MesWidget other(nullptr, QStringLiteral("no such codec"));
    QCOMPARE(other.findChild<QComboBox*>("encodingSelect")->currentText(), QString("UTF-8"));
    MesWidget cyrillic(nullptr, QStringLiteral("windows-1251"));
    QCOMPARE(cyrillic.findChild<QComboBox*>("encodingSelect")->currentText(), QString("windows-1251"));
}

void TestMesWidget::languageChangeReappliesFormTexts()
{
    widget->loadMes(fixture("a.mes", "{10}{Hello}\r\n"));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(widget.get(), &change);
    // The form's own texts come back, the first three headers included.
    QCOMPARE(headers(table), (QStringList { "#", "Contents", "Comment" }));
    QCOMPARE(saveAsButton->text(), QString("Save As..."));
    QCOMPARE(table->item(0, 1)->text(), QString("Hello"));
}

void TestMesWidget::opensWithHeadersOfItsKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<QString>("indexTooltip");

    QTest::newRow("message file") << "a.mes" << QByteArray("// head\r\n{10}{Hello} c\r\n{11}{Bye}\r\n")
                                  << QStringList { "#", "Item 1", "Comment" }
                                  << QStringList { "10", "Hello", " c" } << "Index: 10";
    QTest::newRow("dialogue file") << "b.DLG"
                                   << QByteArray(
                                          "// head\r\n{1}{Hi}{Hey}{}{}{2}{} c\r\n{2}{B:}{}{1}{}{1}{}\r\n")
                                   << QStringList { "#", "Text", "Gender or female line", "Int. Test",
                                          "Condition", "Response", "Result", "Comment" }
                                   << QStringList { "1", "Hi", "Hey", "", "", "2", "", " c" }
                                   << "Line number 1";
}

void TestMesWidget::opensWithHeadersOfItsKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, firstRow);
    widget->loadMes(fixture(name, bytes));

    QTEST(headers(table), "headers");
    QCOMPARE(table->rowCount(), 2);
    for (int c = 0; c < firstRow.size(); ++c)
        QCOMPARE(table->item(0, c)->text(), firstRow[c]);
    QCOMPARE(table->item(0, 0)->flags(), Qt::NoItemFlags);
    QVERIFY(table->item(0, 0)->font().bold());
    QVERIFY(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    QTEST(table->item(0, 0)->toolTip(), "indexTooltip");
    QCOMPARE(widget->findChild<QPlainTextEdit*>("editCommentary")->toPlainText(), QString("// head\n"));
    QVERIFY(table->isEnabled() && itemView->isEnabled() && encodingSelect->isEnabled());
    QVERIFY(!saveButton->isEnabled());
    QVERIFY(!reloadButton->isEnabled());
    QVERIFY(completeLine->text().isEmpty());
}

void TestMesWidget::tableEditReachesModel()
{
    const QString path = fixture("a.mes", "{10}{Hello}\r\n{11}{Bye} c\r\n");
    widget->loadMes(path);
    clickCell(1, 1);
    QCOMPARE(completeLine->text(), QString("{11}{Bye} c\n"));

    editCell(1, 1, "Farewell");
    QCOMPARE(table->item(1, 1)->text(), QString("Farewell"));
    QCOMPARE(itemView->toPlainText(), QString("Farewell"));
    QVERIFY(saveButton->isEnabled());
    QVERIFY(reloadButton->isEnabled());
    clickCell(1, 2);
    QCOMPARE(completeLine->text(), QString("{11}{Farewell} c\n"));

    const QString copy = dir->filePath("copy.mes");
    saveAs(copy);
    QCOMPARE(readFile(copy), QByteArray("{10}{Hello}\r\n{11}{Farewell} c\r\n"));
    QCOMPARE(readFile(path), QByteArray("{10}{Hello}\r\n{11}{Bye} c\r\n"));
    QVERIFY(!saveButton->isEnabled()); // the copy is open now, unedited
}

void TestMesWidget::itemViewEditReachesModel()
{
    widget->loadMes(fixture("a.mes", "{10}{Hello}\r\n{11}{Bye}\r\n"));
    clickCell(0, 1);
    QCOMPARE(itemView->toPlainText(), QString("Hello"));
    QCOMPARE(completeLine->text(), QString("{10}{Hello}\n"));

    itemView->moveCursor(QTextCursor::End);
    QTest::keyClicks(itemView, " there");
    QCOMPARE(table->item(0, 1)->text(), QString("Hello there"));
    QCOMPARE(completeLine->text(), QString("{10}{Hello there}\n"));
    QVERIFY(saveButton->isEnabled());
}

void TestMesWidget::typingBeforeChoosingACellChangesNothing()
{
    const QString path = fixture("a.mes", "{10}{Hello}\r\n{11}{Bye} keep this comment\r\n");
    widget->loadMes(path);
    QTest::keyClicks(itemView, "typed");
    QCOMPARE(table->item(1, 2)->text(), QString(" keep this comment"));
    QVERIFY(!saveButton->isEnabled());
}

void TestMesWidget::clickChangesNothing()
{
    // A no-break space, a line separator and a paragraph separator in an
    // item, a no-break space in a comment.
    const QByteArray bytes("{1}{a\xC2\xA0"
                           "b\xE2\x80\xA8"
                           "c\xE2\x80\xA9"
                           "d} n\xC2\xA0"
                           "b\r\n{2}{plain}\r\n");
    const QString path = fixture("odd.mes", bytes);
    widget->loadMes(path);
    const QString item = QString::fromUtf8("a\u00A0b\u2028c\u2029d");
    for (const auto& [row, column] : { std::pair(0, 1), std::pair(0, 2), std::pair(1, 1), std::pair(0, 1) })
        clickCell(row, column);
    QCOMPARE(table->item(0, 1)->text(), item);
    QCOMPARE(table->item(0, 2)->text(), QString::fromUtf8(" n\u00A0b"));
    QCOMPARE(completeLine->text(), QString::fromUtf8("{1}{a\u00A0b\u2028c\u2029d} n\u00A0b\n"));
    QVERIFY(!saveButton->isEnabled());
    QVERIFY(!widget->isModified());

    const QString copy = dir->filePath("copy.mes");
    saveAs(copy);
    QCOMPARE(readFile(copy), bytes);
}

void TestMesWidget::typingKeepsWhatWasNotTyped()
{
    widget->loadMes(fixture("odd.mes",
        "{1}{a\xC2\xA0"
        "b\xE2\x80\xA8"
        "c\xE2\x80\xA9"
        "d}\r\n"));
    clickCell(0, 1);
    itemView->moveCursor(QTextCursor::End);
    QTest::keyClicks(itemView, "!");
    QTest::keyClick(itemView, Qt::Key_Return);
    QTest::keyClicks(itemView, "e");
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("a\u00A0b\u2028c\u2029d!\ne"));
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClick(itemView, Qt::Key_Delete);
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("\u00A0b\u2028c\u2029d!\ne"));
    QVERIFY(saveButton->isEnabled());
}

void TestMesWidget::commentaryKeepsWhatWasNotTyped()
{
    widget->loadMes(fixture("head.mes",
        "// Caf\xC2\xA0"
        "e\xE2\x80\xA8"
        "x\r\n{1}{a}\r\n"));
    auto* commentary = widget->findChild<QPlainTextEdit*>("editCommentary");
    commentary->setFocus();
    commentary->moveCursor(QTextCursor::End);
    QTest::keyClicks(commentary, "y");
    QVERIFY(saveButton->isEnabled());
    const QString copy = dir->filePath("copy.mes");
    saveAs(copy);
    QCOMPARE(readFile(copy),
        QByteArray("// Caf\xC2\xA0"
                   "e\xE2\x80\xA8"
                   "x\r\ny\r\n{1}{a}\r\n"));
}

void TestMesWidget::encodingChangeRereadsFile()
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
    QCOMPARE(asked, QStringList());
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("Привет"));
    QVERIFY(!saveButton->isEnabled());

    // Saving uses the chosen encoding too.
    const QString copy = dir->filePath("copy.mes");
    saveAs(copy);
    QCOMPARE(readFile(copy), QByteArray("{1}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n"));
}

void TestMesWidget::encodingChangeWithEditsAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestMesWidget::encodingChangeWithEditsAsks()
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
    QCOMPARE(readFile(path), QByteArray("{1}{Hello}\r\n"));
    if (!yes) {
        // Still saved in the encoding shown.
        testsupport::answerMessageBox(QMessageBox::Yes);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QCOMPARE(readFile(path), QByteArray("{1}{Changed}\r\n"));
    }
}

void TestMesWidget::encodingThatReadsNothingIsNotTaken()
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

void TestMesWidget::fileInAnotherCodePage()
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
    answerTwoMessageBoxes(QMessageBox::Yes, QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot save .*not read exactly"));
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QVERIFY2(testsupport::lastMessageBoxText().contains("line 2: byte 0xE9 cannot be read as UTF-8"),
        qPrintable(testsupport::lastMessageBoxText()));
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
    QByteArray expected = bytes;
    expected.replace("{1}{Caf\xE9}", "{1}{Caf\xE9 au lait}");
    QCOMPARE(readFile(path), expected);
    QVERIFY(!widget->isModified());
}

void TestMesWidget::encodingSelectorSortedAndTypable()
{
    QStringList names;
    for (int i = 0; i < encodingSelect->count(); ++i)
        names << encodingSelect->itemText(i);
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(names[i - 1].compare(names[i], Qt::CaseInsensitive) <= 0 && names[i - 1] != names[i],
            qPrintable(names[i - 1] + " before " + names[i]));

    widget->loadMes(fixture("a.mes", "{1}{Hello}\r\n"));
    encodingSelect->setFocus();
    QTest::keyClicks(encodingSelect, "windows-1252");
    QCOMPARE(encodingSelect->currentText(), QString("windows-1252"));
    QCOMPARE(table->item(0, 1)->text(), QString("Hello"));
}

void TestMesWidget::encodingSelectorFilledWhenFirstShown()
{
    // As wide as a selector that held every name from the start, before it
    // is shown (the main window takes its own width from it) and after.
    QComboBox everyName;
    for (const QByteArray& name : MesWidget::encodingList())
        everyName.addItem(QString::fromLatin1(name));
    MesWidget hidden(nullptr, QStringLiteral("UTF-8"));
    auto* select = hidden.findChild<QComboBox*>("encodingSelect");
    QVERIFY(select->count() <= 2);
    QCOMPARE(select->currentText(), QString("UTF-8"));
    QCOMPARE(select->sizeHint(), everyName.sizeHint());
    QCOMPARE(select->minimumSizeHint(), everyName.minimumSizeHint());

    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    QCOMPARE(select->count(), MesWidget::encodingList().size());
    QCOMPARE(select->currentText(), QString("UTF-8"));
    everyName.show();
    QCOMPARE(select->sizeHint(), everyName.sizeHint());
}

void TestMesWidget::unwritableCharacterShownWithItsLine()
{
    const QString path = fixture("a.mes", "// head\r\n{1}{a}\r\n{2}{b}\r\n");
    widget->loadMes(path);
    encodingSelect->setCurrentText("windows-1252");
    table->item(1, 1)->setText(QString::fromUtf8("Ω"));
    answerTwoMessageBoxes(QMessageBox::Yes, QMessageBox::Ok);
    const QString reason = QString::fromUtf8("line 3: 'Ω' U+03A9 cannot be written in windows-1252");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Cannot save " + path + ": " + reason));
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(testsupport::lastMessageBoxText(),
        "Could not save file to " + path + ":\nCannot save " + path + ": " + reason);
    QVERIFY(widget->isModified());
    QCOMPARE(readFile(path), QByteArray("// head\r\n{1}{a}\r\n{2}{b}\r\n"));
}

void TestMesWidget::saveAsksAndWrites_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestMesWidget::saveAsksAndWrites()
{
    QFETCH(bool, yes);
    const QByteArray original("{10}{Hello}\n");
    const QString path = fixture("a.mes", original);
    widget->loadMes(path);
    clickCell(0, 1);
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, "X");

    testsupport::answerMessageBox(yes ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(testsupport::lastMessageBoxText(), QString("Overwrite file?"));
    QCOMPARE(readFile(path), yes ? QByteArray("{10}{XHello}\r\n") : original);
    QCOMPARE(saveButton->isEnabled(), !yes);
}

void TestMesWidget::failedSaveReportsAndKeepsEdits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("message file") << "a.mes" << QByteArray("{10}{Hello}\r\n");
    QTest::newRow("old-style dialogue table") << "a.dlg" << QByteArray("{10}{Hello}{}{}{}{}{}\r\n");
}

void TestMesWidget::failedSaveReportsAndKeepsEdits()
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

    testsupport::answerNextModal([target](QWidget* modal) {
        testsupport::answerMessageBox(QMessageBox::Ok);
        auto* chooser = static_cast<QFileDialog*>(modal);
        chooser->selectFile(target);
        static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
    });
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(target)));
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
    const QString told = testsupport::lastMessageBoxText();
    QVERIFY2(told.startsWith("Could not save file to " + target + ":\nCannot save " + target + ": "),
        qPrintable(told));
    QVERIFY(saveButton->isEnabled());
    QVERIFY(widget->isModified());
    QCOMPARE(table->item(0, 1)->text(), QString("XHello"));
    QCOMPARE(readFile(plain), QByteArray("not a folder"));
}

void TestMesWidget::saveOnFullDiskKeepsOldBytes_data()
{
    failedSaveReportsAndKeepsEdits_data();
}

void TestMesWidget::saveOnFullDiskKeepsOldBytes()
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
    QCOMPARE(readFile(path), bytes);
    QVERIFY(saveButton->isEnabled());
    QCOMPARE(table->item(0, 1)->text(), QString(4000, 'x'));
}

void TestMesWidget::failedSaveAsKeepsEdits()
{
    widget->loadMes(fixture("a.mes", "{10}{Hello}\r\n"));
    clickCell(0, 1);
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, "X");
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

void TestMesWidget::cancelledSaveAsCommitsOnly()
{
    const QString path = fixture("a.mes", "{10}{Hello}\r\n");
    widget->loadMes(path);
    clickCell(0, 1);
    QVERIFY(!saveButton->isEnabled());
    saveAs(QString());
    // The chosen cell was committed (unchanged), which counts as an edit.
    QVERIFY(saveButton->isEnabled());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "a.mes" });
}

void TestMesWidget::saveAsBeforeAnyFile()
{
    const QString path = dir->filePath("new.mes");
    testsupport::answerNextModal([path](QWidget* modal) {
        // An empty file does not load, and says so.
        testsupport::answerMessageBox(QMessageBox::Ok);
        auto* chooser = static_cast<QFileDialog*>(modal);
        chooser->selectFile(path);
        static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
    });
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
    QCOMPARE(testsupport::lastMessageBoxText(),
        "Could not open " + path + ":\nCannot read " + path + ": the file is empty");
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(readFile(path), QByteArray());
    QVERIFY(!table->isEnabled());
}

void TestMesWidget::reloadAsks_data()
{
    saveAsksAndWrites_data();
}

void TestMesWidget::reloadAsks()
{
    QFETCH(bool, yes);
    widget->loadMes(fixture("a.mes", "{10}{Hello}\r\n"));
    editCell(0, 1, "Changed");
    testsupport::answerMessageBox(yes ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(reloadButton, Qt::LeftButton);
    QCOMPARE(testsupport::lastMessageBoxText(), QString("Really reload? You will lose all changes made"));
    QCOMPARE(table->item(0, 1)->text(), yes ? QString("Hello") : QString("Changed"));
    QCOMPARE(reloadButton->isEnabled(), !yes);
}

void TestMesWidget::reloadOfVanishedFileClearsTab()
{
    const QString path = fixture("a.mes", "{10}{Hello}\r\n");
    widget->loadMes(path);
    editCell(0, 1, "Changed");
    QVERIFY(QFile::remove(path));
    answerTwoMessageBoxes(QMessageBox::Yes, QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, "File doesn't exist.");
    QTest::mouseClick(reloadButton, Qt::LeftButton);
    QVERIFY(
        testsupport::lastMessageBoxText().startsWith("Could not open " + path + ":\nCannot open " + path));
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!table->isEnabled());
    QVERIFY(!reloadButton->isEnabled());
    QVERIFY(!widget->isModified());
}

void TestMesWidget::refusedFileClearsTab_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("folder") << "folder.mes" << QByteArray() << "Cannot read %1: it is a folder";
    QTest::newRow("empty") << "empty.mes" << QByteArray("") << "Cannot read %1: the file is empty";
    QTest::newRow("no entry line") << "text.mes"
                                   << QByteArray("\x7F"
                                                 "ELF\x02\x01 binary\n\x01\x02")
                                   << "no line begins with '{'";
    QTest::newRow("no entry readable")
        << "broken.mes" << QByteArray("// head\r\n{x}{a}\r\n{1}\r\n") << "line 2: Index could not be parsed";
    QTest::newRow("dialogue lines that are not a table")
        << "broken.dlg" << QByteArray("{1}{a}{b}\r\n") << "line 1: Line doesn't contain 6 items";
}

void TestMesWidget::refusedFileClearsTab()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    widget->loadMes(fixture("shown.mes", "{10}{Hello}\r\n"));
    QCOMPARE(table->rowCount(), 1);
    const QString path = dir->filePath(name);
    if (name.startsWith("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(writeFile(path, bytes));
    if (problem.contains("%1"))
        problem = problem.arg(path);

    QSignalSpy notices(widget.get(), &MesWidget::notice);
    if (name.startsWith("folder"))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
    const QStringList told = testsupport::modalsDuring([&] { widget->loadMes(path); });
    QCOMPARE(told, QStringList { "Could not open " + path + ":\n" + problem });
    // Not the file shown before, and nothing to save.
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!table->isEnabled());
    QVERIFY(!saveButton->isEnabled());
    QVERIFY(saveAsButton->isEnabled());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices[0][0].toString(), QString());
}

void TestMesWidget::entriesKeptAsWrittenGiveANotice()
{
    QSignalSpy notices(widget.get(), &MesWidget::notice);
    widget->loadMes(fixture("a.mes", "// head\r\n{1}{a}\r\n{2}{b\r\n\r\n{x}{c}\r\n{4}\r\n{5}{d}\r\n"));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices[0][0].toString(),
        "3 entries kept as written; first: line 3: '{' at index 3 has no matching '}'");
    QCOMPARE(table->rowCount(), 5);

    widget->loadMes(fixture("b.mes", "{1}{a}\r\n{x}{c}\r\n"));
    QCOMPARE(
        notices.last()[0].toString(), QString("1 entry kept as written: line 2: Index could not be parsed"));
    widget->loadMes(fixture("c.mes", "{1}{a}\r\n"));
    QCOMPARE(notices.last()[0].toString(), QString());
}

void TestMesWidget::negativeNumbersSurviveShowing()
{
    widget->loadMes(fixture("neg.mes", "{-5}{x}\r\n{7}{y}\r\n"));
    QCOMPARE(table->item(0, 0)->text(), QString("-5"));
    QCOMPARE(table->item(0, 0)->toolTip(), QString("Index: -5"));
    clickCell(1, 1);
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, "z");
    const QString copy = dir->filePath("copy.mes");
    saveAs(copy);
    QCOMPARE(readFile(copy), QByteArray("{-5}{x}\r\n{7}{zy}\r\n"));
}

void TestMesWidget::shortDialogueLineShowsEmptyCells()
{
    const QByteArray bytes("{1}{a}{b}{c}{d}{e}\r\n{2}{Hi}{}{}{}{}{}\r\n");
    const QString path = fixture("short.dlg", bytes);
    widget->loadMes(path);
    QCOMPARE(table->item(0, 5)->text(), QString("e"));
    QCOMPARE(table->item(0, 6)->text(), QString());
    // The line that failed is written back from its raw text, edits or not.
    editCell(0, 1, "edited");
    const QString copy = dir->filePath("copy.dlg");
    saveAs(copy);
    QCOMPARE(readFile(copy), bytes);
}

void TestMesWidget::realDataSurvivesShowingAndSaving_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("crlf");
    const QStringList files
        = testsupport::realDataFiles("mes", "*.mes") + testsupport::realDataFiles("dlg", "*.dlg");
    if (files.isEmpty())
        QTest::newRow("no real data") << QString() << false;
    for (const QString& path : files) {
        QTest::addRow("%s as it is", qPrintable(QFileInfo(path).fileName())) << path << false;
        QTest::addRow("%s in CR LF", qPrintable(QFileInfo(path).fileName())) << path << true;
    }
}

void TestMesWidget::realDataSurvivesShowingAndSaving()
{
    TOMEWICK_REQUIRE_REAL_DATA();
    QFETCH(QString, path);
    QFETCH(bool, crlf);
    QByteArray input = readFile(path);
    if (crlf)
        input = testsupport::toCrLf(input);
    const QString copy = fixture(QFileInfo(path).fileName(), input);
    QSignalSpy notices(widget.get(), &MesWidget::notice);
    QCOMPARE(testsupport::modalsDuring([&] { widget->loadMes(copy); }), QStringList());
    QVERIFY(table->rowCount() > 0);
    QCOMPARE(table->columnCount(), path.endsWith(".dlg") ? 8 : 3);
    QCOMPARE(notices.count(), 1);

    // Shown in the table and saved unedited: the game's own line ends and no
    // indentation, nothing else changed.
    clickCell(0, 1);
    QVERIFY(!saveButton->isEnabled());
    const QString saved = dir->filePath("saved." + QFileInfo(path).suffix());
    saveAs(saved);
    QCOMPARE(readFile(saved), lineNormalized(input));
}

QTEST_MAIN(TestMesWidget)
#include "test_meswidget.moc"
