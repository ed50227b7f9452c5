#include "MesWidgetFixture.h"
#include "ModalAnswer.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace mesfixtures;

namespace {

// Two entries that could not be read between two that could.
const QByteArray BROKEN_FILE("{1}{Good entry}\r\n{2}{Unclosed entry\r\n{abc}{Not a number}\r\n{4}{four}\r\n");

const QByteArray FIVE_ENTRIES("{1}{one}\r\n{2}{two}\r\n{3}{three} c\r\n{4}{four}\r\n{5}{five}\r\n");

} // namespace

// Which cell the item view shows and edits, which cells take edits, and
// what the Save button says about them.
class TestMesWidgetCells : public MesWidgetFixture {
    Q_OBJECT

private slots:
    void entriesKeptAsWrittenCannotBeEdited_data();
    void entriesKeptAsWrittenCannotBeEdited();
    void itemViewFollowsTheCurrentCell_data();
    void itemViewFollowsTheCurrentCell();
    void shiftEnterTypesTheFormatsLineBreak_data();
    void shiftEnterTypesTheFormatsLineBreak();
    void textTypedBackIsNoEdit_data();
    void textTypedBackIsNoEdit();
    void keysOnACellThatCannotBeEditedEditNothing_data();
    void keysOnACellThatCannotBeEditedEditNothing();

private:
    // Types text at the start of the item view.
    void typeInItemView(const QString& text);
};

void TestMesWidgetCells::typeInItemView(const QString& text)
{
    itemView->setFocus();
    itemView->moveCursor(QTextCursor::Start);
    QTest::keyClicks(itemView, text);
}

void TestMesWidgetCells::entriesKeptAsWrittenCannotBeEdited_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("inItemView");
    QTest::addColumn<QString>("why");

    const QString unclosed
        = "This entry could not be read ('{' at index 3 has no matching '}'), so it is kept "
          "as written and saved back unchanged; it cannot be edited here.";
    const QString notANumber = "This entry could not be read (Index could not be parsed), so it is kept as "
                               "written and saved back unchanged; it cannot be edited here.";
    QTest::newRow("item typed in the item view") << 1 << 1 << true << unclosed;
    QTest::newRow("item typed in its cell") << 1 << 1 << false << unclosed;
    QTest::newRow("comment typed in the item view") << 2 << 2 << true << notANumber;
    QTest::newRow("comment typed in its cell") << 2 << 2 << false << notANumber;
}

void TestMesWidgetCells::entriesKeptAsWrittenCannotBeEdited()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, inItemView);
    QFETCH(QString, why);
    const QString path = fixture("broken.mes", BROKEN_FILE);
    widget->loadMes(path);
    const QString shown = table->item(row, column)->text();
    auto* note = testsupport::child<QLabel>(*widget, "keptAsWrittenNote");
    QVERIFY(!note->isVisible());

    clickCell(row, column);
    QCOMPARE(table->item(row, column)->toolTip(), why);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), why);
    if (inItemView) {
        QVERIFY(itemView->isReadOnly());
        typeInItemView("typed");
    } else {
        QTest::mouseDClick(
            table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, column)).center());
        QTest::keyClick(table, Qt::Key_F2);
        QVERIFY(!table->viewport()->findChild<QLineEdit*>());
    }
    QCOMPARE(table->item(row, column)->text(), shown);
    QVERIFY(!widget->isModified());
    QVERIFY(!saveButton->isEnabled());

    // An edit of an entry that could be read is saved, the others as written.
    clickCell(0, 1);
    QVERIFY(!note->isVisible());
    typeInItemView("A ");
    testsupport::answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(readFile(path), QByteArray(BROKEN_FILE).replace("{Good entry}", "{A Good entry}"));
    QVERIFY(!saveButton->isEnabled());
}

void TestMesWidgetCells::itemViewFollowsTheCurrentCell_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("click") << "click" << 2 << 1;
    QTest::newRow("Down twice") << "down" << 4 << 1;
    QTest::newRow("Ctrl+End") << "end" << 4 << 2;
    QTest::newRow("Up") << "up" << 1 << 1;
    QTest::newRow("Page Down") << "page down" << 4 << 1;
    QTest::newRow("End") << "row end" << 2 << 2;
    QTest::newRow("right click") << "right click" << 3 << 2;
    QTest::newRow("new file") << "new file" << -1 << -1;
}

// After each way of making a cell current, the item view and the line view
// show that cell, and typing edits it; with none current, typing goes
// nowhere.
void TestMesWidgetCells::itemViewFollowsTheCurrentCell()
{
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(int, column);
    const QString path = fixture("five.mes", FIVE_ENTRIES);
    widget->loadMes(path);
    QVERIFY(itemView->isReadOnly());
    clickCell(2, 1);
    if (action == "down") {
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
    } else if (action == "end") {
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    } else if (action == "up") {
        QTest::keyClick(table, Qt::Key_Up);
    } else if (action == "page down") {
        QTest::keyClick(table, Qt::Key_PageDown);
    } else if (action == "row end") {
        QTest::keyClick(table, Qt::Key_End);
    } else if (action == "right click") {
        clickCell(3, 2, Qt::RightButton);
    } else if (action == "new file") {
        widget->loadMes(fixture("other.mes", "{7}{seven}\r\n{8}{eight}\r\n{9}{nine}\r\n"));
    }
    QCOMPARE(table->currentRow(), row);
    QCOMPARE(table->currentColumn(), column);

    if (row < 0) {
        QVERIFY(itemView->toPlainText().isEmpty());
        QVERIFY(completeLine->text().isEmpty());
        typeInItemView("typed");
        QVERIFY(itemView->toPlainText().isEmpty());
        QVERIFY(!widget->isModified());
        return;
    }
    const QString before = table->item(row, column)->text();
    QCOMPARE(itemView->toPlainText(), before);
    QCOMPARE(completeLine->text(), QString::fromLatin1(FIVE_ENTRIES.split('\n')[row]).remove('\r') + "\n");
    typeInItemView("X");
    QCOMPARE(table->item(row, column)->text(), "X" + before);
    QVERIFY(completeLine->text().contains("X" + before));
    for (int other = 0; other < table->rowCount(); ++other)
        QVERIFY(other == row || !table->item(other, 1)->text().startsWith("X"));
}

void TestMesWidgetCells::shiftEnterTypesTheFormatsLineBreak_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");

    // A no-break space and a line separator already in the file stay as
    // they are; the break typed is the file's own line end.
    QTest::newRow("item view") << "UTF-8"
                               << "itemView"
                               << QByteArray("{1}{a\xC2\xA0"
                                             "b\xE2\x80\xA8"
                                             "c}\r\n")
                               << QByteArray("{1}{a\xC2\xA0"
                                             "b\xE2\x80\xA8"
                                             "c\r\nd}\r\n");
    QTest::newRow("commentary") << "UTF-8"
                                << "editCommentary"
                                << QByteArray("// Caf\xC2\xA0"
                                              "e\xE2\x80\xA8"
                                              "x\r\n{1}{a}\r\n")
                                << QByteArray("// Caf\xC2\xA0"
                                              "e\xE2\x80\xA8"
                                              "x\r\n\r\nd\r\n{1}{a}\r\n");
    QTest::newRow("item view, windows-1252")
        << "windows-1252"
        << "itemView" << QByteArray("{1}{Caf\xE9}\r\n") << QByteArray("{1}{Caf\xE9\r\nd}\r\n");
}

void TestMesWidgetCells::shiftEnterTypesTheFormatsLineBreak()
{
    QFETCH(QString, encoding);
    QFETCH(QString, box);
    QFETCH(QByteArray, bytes);
    encodingSelect->setCurrentText(encoding);
    const QString path = fixture("breaks.mes", bytes);
    widget->loadMes(path);
    clickCell(0, 1);
    auto* edit = testsupport::child<QPlainTextEdit>(*widget, box);
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(edit, "d");

    testsupport::answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QTEST(readFile(path), "saved");
    QVERIFY(!widget->isModified());
}

void TestMesWidgetCells::textTypedBackIsNoEdit_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("item view") << "item view";
    QTest::newRow("cell editor") << "cell";
    QTest::newRow("commentary") << "commentary";
    QTest::newRow("two cells, one typed back") << "two cells";
    QTest::newRow("after a save") << "after a save";
}

// Save, Reload and the questions about edits go with the file: a text typed
// back to what the file holds is no edit.
void TestMesWidgetCells::textTypedBackIsNoEdit()
{
    QFETCH(QString, where);
    const QString path = fixture("a.mes", "// head\r\n{1}{Hello}\r\n{2}{Bye} c\r\n");
    widget->loadMes(path);
    if (where == "item view") {
        clickCell(0, 1);
        typeInItemView("X");
        QVERIFY(widget->isModified());
        QTest::keyClick(itemView, Qt::Key_Backspace);
    } else if (where == "cell") {
        editCell(1, 2, "other");
        QVERIFY(widget->isModified());
        editCell(1, 2, " c");
    } else if (where == "commentary") {
        auto* commentary = testsupport::child<QPlainTextEdit>(*widget, "editCommentary");
        commentary->setFocus();
        QTest::keyClicks(commentary, "X");
        QVERIFY(widget->isModified());
        QTest::keyClick(commentary, Qt::Key_Backspace);
    } else if (where == "two cells") {
        editCell(0, 1, "Hi");
        editCell(1, 1, "Ciao");
        editCell(0, 1, "Hello");
        QVERIFY(widget->isModified());
        editCell(1, 1, "Bye");
    } else {
        editCell(0, 1, "Hi");
        testsupport::answerMessageBox(QMessageBox::Yes);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QVERIFY(!widget->isModified());
        // The file holds "Hi" now: going back to the old text is an edit.
        editCell(0, 1, "Hello");
        QVERIFY(widget->isModified());
        editCell(0, 1, "Hi");
    }
    QVERIFY(!widget->isModified());
    QVERIFY(!saveButton->isEnabled());
    QVERIFY(!reloadButton->isEnabled());
}

void TestMesWidgetCells::keysOnACellThatCannotBeEditedEditNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("saved");

    // The first entry's text is edited first, so that Save writes the file;
    // then the cell is clicked (and `then` done) and the keys typed, ending
    // with Return. Another row's cell in the column typed on begins with the
    // first key, unless the row says otherwise.
    const QByteArray mes(
        "{1}{Good entry}\r\n{2}{Unclosed entry\r\n{abc}{Not a number}\r\n{4}{Fourth}// fourth\r\n");
    const QByteArray mesSaved = QByteArray(mes).replace("{Good entry}", "{Edited}");
    QTest::newRow("kept entry, text") << "a.mes" << mes << 1 << 1 << QString() << "Fixed text" << mesSaved;
    QTest::newRow("kept entry, comment") << "a.mes" << mes << 2 << 2 << QString() << "// note" << mesSaved;
    // The number cell cannot be made current: the text cell stays current.
    QTest::newRow("kept entry, its number clicked") << "a.mes" << mes << 1 << 1 << "click number"
                                                    << "Fixed text" << mesSaved;
    QTest::newRow("kept entry, a key no row begins with")
        << "a.mes" << mes << 1 << 1 << QString() << "Quiet" << mesSaved;
    QTest::newRow("kept entry, Return alone") << "a.mes" << mes << 2 << 1 << QString() << "" << mesSaved;
    QTest::newRow("kept entry reached by Down") << "a.mes" << mes << 1 << 1 << "Down"
                                                << "Fixed text" << mesSaved;
    QTest::newRow("entry that was read, typed over")
        << "a.mes" << mes << 3 << 1 << QString() << "Fixed text"
        << QByteArray(mesSaved).replace("{Fourth}", "{Fixed text}");

    const QByteArray dlg("{1}{Hello}{}{}{}{}{}\r\n{2}{Broken}{}{}{}{}\r\n{3}{Farewell}{}{}{}{20}{}\r\n");
    const QByteArray dlgSaved = QByteArray(dlg).replace("{Hello}", "{Edited}");
    QTest::newRow("dialogue table, kept line, text")
        << "a.dlg" << dlg << 1 << 1 << QString() << "Fixed" << dlgSaved;
    QTest::newRow("dialogue table, kept line, response")
        << "a.dlg" << dlg << 1 << 5 << QString() << "20" << dlgSaved;
}

// Keys typed while a cell that cannot be edited is current never start
// editing another entry, and the entry stays as written, with its note.
void TestMesWidgetCells::keysOnACellThatCannotBeEditedEditNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, then);
    QFETCH(QString, keys);
    const QString path = fixture(name, bytes);
    if (name.endsWith(".dlg"))
        QCOMPARE(testsupport::messageBoxesDuring([&] { widget->loadMes(path); }).size(), 1);
    else
        widget->loadMes(path);
    editCell(0, 1, "Edited");
    auto* note = testsupport::child<QLabel>(*widget, "keptAsWrittenNote");
    // Keys go where the user's would: to the table, or to a cell editor it opens.
    widget->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widget.get()));

    clickCell(row, column);
    table->setFocus();
    if (then == "Down") {
        QTest::keyClick(table, Qt::Key_Down);
        ++row;
    } else if (then == "click number") {
        clickCell(row, 0);
    }
    const bool kept = !(table->item(row, column)->flags() & Qt::ItemIsEditable);
    const QString why = note->text();
    QCOMPARE(note->isVisible(), kept);
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A cell editor commits through a queued call.
    QCoreApplication::processEvents();

    testsupport::answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QTEST(readFile(path), "saved");
    QVERIFY(!widget->isModified());
    QCOMPARE(table->currentRow(), row);
    QCOMPARE(table->currentColumn(), column);
    QCOMPARE(note->isVisible(), kept);
    QCOMPARE(note->text(), why);
}

QTEST_MAIN(TestMesWidgetCells)
#include "test_meswidget_cells.moc"
