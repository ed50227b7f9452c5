#include "MesWidgetFixture.h"
#include "ModalAnswer.h"
#include "Mounts.h"
#include "RealData.h"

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
    void unwritableCharacterShownWithItsLine();
    void failedSaveReportsAndKeepsEdits_data();
    void failedSaveReportsAndKeepsEdits();
    void saveOnFullDiskKeepsOldBytes_data();
    void saveOnFullDiskKeepsOldBytes();
    void failedSaveAsKeepsEdits();
};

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
    QCOMPARE(asked, QStringList());
    QCOMPARE(table->item(0, 1)->text(), QString::fromUtf8("Привет"));
    QVERIFY(!saveButton->isEnabled());

    // Saving uses the chosen encoding too.
    const QString copy = dir->filePath("copy.mes");
    saveAs(copy);
    QCOMPARE(readFile(copy), QByteArray("{1}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n"));
}

void TestMesWidgetFiles::encodingChangeWithEditsAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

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
    QCOMPARE(readFile(path), QByteArray("{1}{Hello}\r\n"));
    if (!yes) {
        // Still saved in the encoding shown.
        testsupport::answerMessageBox(QMessageBox::Yes);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QCOMPARE(readFile(path), QByteArray("{1}{Changed}\r\n"));
    }
}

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
    QTest::keyClicks(encodingSelect, "windows-1252");
    QCOMPARE(encodingSelect->currentText(), QString("windows-1252"));
    QCOMPARE(table->item(0, 1)->text(), QString("Hello"));
}

void TestMesWidgetFiles::encodingSelectorFilledWhenFirstShown()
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

void TestMesWidgetFiles::unwritableCharacterShownWithItsLine()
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

void TestMesWidgetFiles::failedSaveReportsAndKeepsEdits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("message file") << "a.mes" << QByteArray("{10}{Hello}\r\n");
    QTest::newRow("old-style dialogue table") << "a.dlg" << QByteArray("{10}{Hello}{}{}{}{}{}\r\n");
}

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

void TestMesWidgetFiles::saveOnFullDiskKeepsOldBytes_data()
{
    failedSaveReportsAndKeepsEdits_data();
}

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

QTEST_MAIN(TestMesWidgetFiles)
#include "test_meswidget_files.moc"
