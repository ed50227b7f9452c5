#include "EncodingGuess.h"
#include "MesWidgetFixture.h"
#include "ModalAnswer.h"
#include "Mounts.h"
#include "RealData.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>

using namespace mesfixtures;

namespace {

QStringList headers(const QTableWidget* table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return texts;
}

} // namespace

// Opening, editing, saving and reloading in the Mes tab.
class TestMesWidget : public MesWidgetFixture {
    Q_OBJECT

private slots:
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
    void saveAsksAndWrites_data();
    void saveAsksAndWrites();
    void cancelledSaveAsChangesNothing();
    void saveAsBeforeAnyFile();
    void reloadAsks_data();
    void reloadAsks();
    void reloadOfVanishedFileClearsTab();
    void refusedFileClearsTab_data();
    void refusedFileClearsTab();
    void entriesKeptAsWrittenGiveANotice();
    void remarksAloneOpenAsCommentary_data();
    void remarksAloneOpenAsCommentary();
    void unreadDialogueLinesAreNamedAndKept_data();
    void unreadDialogueLinesAreNamedAndKept();
    void negativeNumbersSurviveShowing();
    void shortDialogueLineShowsEmptyCells();
    void shapesOfModFilesSurviveShowingAndSaving_data();
    void shapesOfModFilesSurviveShowingAndSaving();
    void realDataSurvivesShowingAndSaving_data();
    void realDataSurvivesShowingAndSaving();

private:
    void verifySurvivesShowingAndSaving(const QString& name, const QByteArray& input);
};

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

void TestMesWidget::cancelledSaveAsChangesNothing()
{
    const QString path = fixture("a.mes", "{10}{Hello}\r\n");
    widget->loadMes(path);
    clickCell(0, 1);
    QVERIFY(!saveButton->isEnabled());
    saveAs(QString());
    QVERIFY(!saveButton->isEnabled());
    QVERIFY(!widget->isModified());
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

void TestMesWidget::remarksAloneOpenAsCommentary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("commentary");
    QTest::newRow("remarks") << "remarks.mes" << QByteArray("// Messages of the new quest\r\n// to come\r\n")
                             << "// Messages of the new quest\n// to come\n";
    QTest::newRow("blank lines") << "blank.mes" << QByteArray("\r\n\r\n") << "\n\n";
    QTest::newRow("indented remark, no line end") << "indented.mes" << QByteArray("\t// soon") << "// soon\n";
    QTest::newRow("dialogue file of remarks")
        << "later.dlg" << QByteArray("// lines to come\r\n") << "// lines to come\n";
}

// Such a file is all commentary, shown and edited in the commentary box.
void TestMesWidget::remarksAloneOpenAsCommentary()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, commentary);
    const QString path = fixture(name, bytes);
    QSignalSpy notices(widget.get(), &MesWidget::notice);
    QCOMPARE(testsupport::modalsDuring([&] { widget->loadMes(path); }), QStringList());
    auto* commentaryBox = testsupport::child<QPlainTextEdit>(*widget, "editCommentary");
    QCOMPARE(commentaryBox->toPlainText(), commentary);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(commentaryBox->isEnabled());
    QCOMPARE(notices.last()[0].toString(), QString());

    commentaryBox->setFocus();
    commentaryBox->moveCursor(QTextCursor::End);
    QTest::keyClicks(commentaryBox, "// more");
    QVERIFY(saveButton->isEnabled());
    testsupport::answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(readFile(path), lineNormalized(bytes) + "// more\r\n");
    QVERIFY(!widget->isModified());
}

void TestMesWidget::unreadDialogueLinesAreNamedAndKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("notice");

    // As a copy cut short leaves a file.
    QTest::newRow("cut inside its last line")
        << QByteArray("// Shopkeeper\r\n{1}{Hello.}{Welcome!}{}{}{}{}\r\n"
                      "\t{2}{Show me your wares.}{}{5}{}{10}{}\r\n{10}{Here, have a l")
        << 2
        << "%1 is incomplete: 1 line could not be read (line 4: '{' at index 4 has no matching '}'). It is "
           "kept as written, where it stands, and saved back unchanged; it cannot be edited here."
        << "1 entry kept as written: line 4: '{' at index 4 has no matching '}'";
    QTest::newRow("line number that does not fit")
        << QByteArray("{1}{Hello.}{}{}{}{}{}\r\n{99999999999999999999}{Hello}{}{}{}{}{}\r\n"
                      "{2}{Bye.}{}{}{}{}{}\r\n")
        << 1
        << "%1 is incomplete: 1 line could not be read (line 2: Index could not be parsed). It is kept as "
           "written, where it stands, and saved back unchanged; it cannot be edited here."
        << "1 entry kept as written: line 2: Index could not be parsed";
    QTest::newRow("two lines")
        << QByteArray("{1}{Hello.}{}{}{}{}{}\r\n{x}{Hi}{}{}{}{}{}\r\n{2}{Bye.}{}{}{}{}{}\r\n{3}{Cut") << 1
        << "%1 is incomplete: 2 lines could not be read; the first is line 2: Index could not be parsed. "
           "They "
           "are kept as written, where they stand, and saved back unchanged; they cannot be edited here."
        << "2 entries kept as written; first: line 2: Index could not be parsed";
}

// The old-style table of a dialogue file names its unread lines when it
// opens, shows them where they stand, and writes them back as they were.
void TestMesWidget::unreadDialogueLinesAreNamedAndKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, row);
    QFETCH(QString, told);
    const QString path = fixture("cut.dlg", bytes);
    QSignalSpy notices(widget.get(), &MesWidget::notice);
    QCOMPARE(testsupport::messageBoxesDuring([&] { widget->loadMes(path); }), QStringList { told.arg(path) });
    QTEST(notices.last()[0].toString(), "notice");
    QVERIFY(!(table->item(row, 1)->flags() & Qt::ItemIsEditable));

    // An edit of the line above is saved, the unread line as it was.
    clickCell(0, 1);
    itemView->moveCursor(QTextCursor::End);
    QTest::keyClicks(itemView, "!");
    const QString copy = dir->filePath("copy.dlg");
    saveAs(copy);
    QCOMPARE(readFile(copy), lineNormalized(bytes).replace("{1}{Hello.}", "{1}{Hello.!}"));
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
    QCOMPARE(testsupport::messageBoxesDuring([&] { widget->loadMes(path); }).size(), 1);
    QCOMPARE(table->item(0, 5)->text(), QString("e"));
    QCOMPARE(table->item(0, 6)->text(), QString());
    // The line that failed is written back from its raw text.
    QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));
    const QString copy = dir->filePath("copy.dlg");
    saveAs(copy);
    QCOMPARE(readFile(copy), bytes);
}

void TestMesWidget::shapesOfModFilesSurviveShowingAndSaving_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero-padded numbers")
        << "padded.mes"
        << QByteArray("// names\r\n{0001}{Sword}\r\n{0002}{Shield}  // round\r\n{-007}{x}\r\n");
    QTest::newRow("blank-padded numbers in a table")
        << "padded.dlg"
        << QByteArray("{  1 }{Hello.}{Hello, lady.}{}{}{}{}\r\n\t{ 2}{B:}{}{ 1}{}{  1 }{}Barter\r\n");
    QTest::newRow("a table line kept as written")
        << "kept.dlg" << QByteArray("{ 1 }{Hello.}{}{}{}{}{}\r\n{ 2 }{B:}{}{1}{}{1}\r\n");
    QTest::newRow("Windows-1252") << "accents.mes" << QByteArray("{01}{Caf\xE9}\r\n{2}{Na\xEFve}\r\n");
}

void TestMesWidget::shapesOfModFilesSurviveShowingAndSaving()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    verifySurvivesShowingAndSaving(name, bytes);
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
    const QByteArray input = readFile(path);
    verifySurvivesShowingAndSaving(QFileInfo(path).fileName(), crlf ? testsupport::toCrLf(input) : input);
}

// Shown and saved unedited, any file comes back as the format says (see
// savedForm). A file not in UTF-8 is named with the encoding its bytes
// suggest, which the user then chooses; a table line that cannot be read is
// named when the file opens; every entry is a row, and the notice counts the
// entries kept as written.
void TestMesWidget::verifySurvivesShowingAndSaving(const QString& name, const QByteArray& input)
{
    const QString copy = fixture(name, input);
    const int itemGroups = name.endsWith(".dlg", Qt::CaseInsensitive) ? 6 : 1;
    const QList<bool> parsed = entriesThatParse(input, itemGroups);
    const qsizetype kept = parsed.count(false);
    const QString likely = QString::fromLatin1(arcanum::guessEncoding(input));
    QSignalSpy notices(widget.get(), &MesWidget::notice);
    const QStringList told = testsupport::modalsDuring([&] { widget->loadMes(copy); });
    if (likely != "UTF-8") {
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains("likely " + likely), qPrintable(told[0]));
        QCOMPARE(testsupport::modalsDuring([&] { encodingSelect->setCurrentText(likely); }), QStringList());
    } else {
        QCOMPARE(told.size(), itemGroups == 6 && kept > 0 ? 1 : 0);
    }
    QCOMPARE(table->rowCount(), parsed.size());
    QCOMPARE(table->columnCount(), itemGroups + 2);
    const QString notice = notices.last().at(0).toString();
    if (kept == 0)
        QCOMPARE(notice, QString());
    else
        QVERIFY2(
            notice.startsWith(kept == 1 ? QString("1 entry kept") : QString("%1 entries kept").arg(kept)),
            qPrintable(notice));

    if (table->rowCount() > 0)
        clickCell(0, 1);
    QVERIFY(!saveButton->isEnabled());
    const QString saved = dir->filePath("saved." + QFileInfo(name).suffix());
    saveAs(saved);
    QCOMPARE(readFile(saved), savedForm(input, itemGroups));
}

QTEST_MAIN(TestMesWidget)
#include "test_meswidget.moc"
