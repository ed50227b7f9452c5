#include "MesFixtures.h"
#include "MesWidget.h"
#include "ModalAnswer.h"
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
    void encodingChangeRereadsFile();
    void saveAsksAndWrites_data();
    void saveAsksAndWrites();
    void failedSaveReportsAndKeepsEdits();
    void failedSaveAsKeepsEdits();
    void cancelledSaveAsCommitsOnly();
    void saveAsBeforeAnyFile();
    void reloadAsks_data();
    void reloadAsks();
    void reloadOfVanishedFileStaysEnabled();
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
    QCOMPARE(encodingSelect->count(), MesWidget::encodingList.size());
    for (const QByteArray& name : QTextCodec::availableCodecs())
        QVERIFY2(MesWidget::encodingList.contains(name) || !QTextCodec::codecForName(name), name.constData());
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

void TestMesWidget::encodingChangeRereadsFile()
{
    widget->loadMes(fixture("ru.mes", "{1}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n"));
    QCOMPARE(table->item(0, 1)->text(), QString(6, QChar::ReplacementCharacter));
    editCell(0, 2, "unsaved");
    QVERIFY(saveButton->isEnabled());

    encodingSelect->setCurrentText("windows-1251");
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("Привет"));
    QCOMPARE(table->item(0, 2)->text(), QString()); // unsaved edits are gone, without a question
    QVERIFY(!saveButton->isEnabled());

    // Saving uses the chosen encoding too.
    const QString copy = dir->filePath("copy.mes");
    saveAs(copy);
    QCOMPARE(readFile(copy), QByteArray("{1}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n"));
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

void TestMesWidget::failedSaveReportsAndKeepsEdits()
{
    const QString path = fixture("a.mes", "{10}{Hello}\r\n");
    widget->loadMes(path);
    clickCell(0, 1);
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, "X");
    // The file turns into a folder behind the editor's back: the save fails.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));

    answerTwoMessageBoxes(QMessageBox::Yes, QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, "Failed to open file for writing");
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(testsupport::lastMessageBoxText(), "Could not save file to " + path + ": unknown reason");
    QVERIFY(saveButton->isEnabled());
    QCOMPARE(table->item(0, 1)->text(), QString("XHello"));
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
    QTest::ignoreMessage(QtWarningMsg, "Failed to open file for writing");
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
    QVERIFY(testsupport::lastMessageBoxText().startsWith("Could not save file to "));
    QVERIFY(testsupport::lastMessageBoxText().endsWith("missing/a.mes: unknown reason"));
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
    saveAs(path);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(readFile(path), QByteArray());
    QVERIFY(!table->isEnabled()); // an empty file does not load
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

void TestMesWidget::reloadOfVanishedFileStaysEnabled()
{
    const QString path = fixture("a.mes", "{10}{Hello}\r\n");
    widget->loadMes(path);
    editCell(0, 1, "Changed");
    QVERIFY(QFile::remove(path));
    testsupport::answerMessageBox(QMessageBox::Yes);
    QTest::ignoreMessage(QtWarningMsg, "File doesn't exist.");
    QTest::mouseClick(reloadButton, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(table->isEnabled());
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
    const QStringList files
        = testsupport::realDataFiles("mes", "*.mes") + testsupport::realDataFiles("dlg", "*.dlg");
    if (files.isEmpty())
        QTest::newRow("no real data") << QString();
    for (const QString& path : files)
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

void TestMesWidget::realDataSurvivesShowingAndSaving()
{
    TOMEWICK_REQUIRE_REAL_DATA();
    QFETCH(QString, path);
    // The game's own line ends and no indentation: the file must come back
    // byte for byte after being shown in the table.
    const QByteArray bytes = lineNormalized(readFile(path));
    const QString copy = fixture(QFileInfo(path).fileName(), bytes);
    widget->loadMes(copy);
    QVERIFY(table->rowCount() > 0);
    QCOMPARE(table->columnCount(), path.endsWith(".dlg") ? 8 : 3);

    const QString saved = dir->filePath("saved." + QFileInfo(path).suffix());
    saveAs(saved);
    QCOMPARE(readFile(saved), bytes);
}

QTEST_MAIN(TestMesWidget)
#include "test_meswidget.moc"
