#include "MainWindow.h"
#include "ModalAnswer.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Prototypes chosen in the main window's list, as the user chooses them: a
// damaged one is named in one message box, and a refused one leaves the Proto
// tab showing no file.
class TestMainWindowProto : public QObject {
    Q_OBJECT

    QTemporaryDir workDir;
    QString protoDir;

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void initTestCase();
    void damagedPrototypesAreNamedInOneBox();
    void editTakenBackAsksNothing();
    void copySavedWithoutExtensionIsListed();
};

void TestMainWindowProto::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path()));
    const QString game = workDir.path() + "/game";
    protoDir = game + "/data/proto/";
    QVERIFY(QDir().mkpath(protoDir));
    const QByteArray weapon = testsupport::readFile(TOMEWICK_SAMPLE_DIR "/data/proto/006101 - Weapon.pro");
    QVERIFY(!weapon.isEmpty());
    QVERIFY(testsupport::writeFile(protoDir + "a whole.pro", weapon));
    QVERIFY(testsupport::writeFile(protoDir + "b short.pro", weapon.left(weapon.size() - 30)));
    QVERIFY(testsupport::writeFile(protoDir + "c three bytes.pro", weapon.left(3)));
    QVERIFY(testsupport::writeFile(protoDir + "d whole too.pro", weapon));
    QSettings(QStringLiteral("Tomewick.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Directories/BaseDir"), game);
}

void TestMainWindowProto::damagedPrototypesAreNamedInOneBox()
{
    MainWindow window;
    auto* list = window.findChild<QListWidget*>("protoList");
    auto* index = window.findChild<QLabel*>("labelIndex");
    auto* type = window.findChild<QLabel*>("labelItemType");
    auto* save = window.findChild<QWidget*>("tabProto")->findChild<QPushButton*>("buttonSave");
    auto* saveAs = window.findChild<QWidget*>("tabProto")->findChild<QPushButton*>("buttonSaveAs");
    auto* weaponGroup = window.findChild<QGroupBox*>("weaponGroup");
    QCOMPARE(list->count(), 4);

    // A whole prototype opens without a word (a box would wait here).
    list->setCurrentRow(0);
    QCOMPARE(type->text(), QStringLiteral("Weapon"));
    QCOMPARE(index->text(), QStringLiteral("6101"));

    // A short one stays open, with one box that says what a save would do.
    testsupport::answerMessageBox(QMessageBox::Ok);
    list->setCurrentRow(1);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QString box = testsupport::lastMessageBoxText();
    QVERIFY2(
        box.contains(protoDir + "b short.pro is incomplete") && box.contains("a save writes them as zero"),
        qPrintable(box));
    QCOMPARE(type->text(), QStringLiteral("Weapon"));
    QVERIFY(!weaponGroup->isHidden());
    QVERIFY(!save->isEnabled());
    QVERIFY(saveAs->isEnabled());

    // A refused one clears the tab: not the weapon before it, nothing to save.
    testsupport::answerMessageBox(QMessageBox::Ok);
    list->setCurrentRow(2);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    box = testsupport::lastMessageBoxText();
    QVERIFY2(box.contains(protoDir + "c three bytes.pro could not be opened")
            && box.contains("Proto::load() failed: wrong signature."),
        qPrintable(box));
    QCOMPARE(index->text(), QStringLiteral("No item"));
    QCOMPARE(type->text(), QString());
    QVERIFY(weaponGroup->isHidden());
    QVERIFY(!save->isEnabled());
    QVERIFY(!saveAs->isEnabled());

    list->setCurrentRow(0);
    QCOMPARE(type->text(), QStringLiteral("Weapon"));
}

// An edit taken back leaves the Proto tab with nothing to save: choosing
// another prototype or closing the window asks nothing. An edit kept asks.
void TestMainWindowProto::editTakenBackAsksNothing()
{
    MainWindow window;
    window.show();
    auto* list = window.findChild<QListWidget*>("protoList");
    const auto choose = [&](int row) {
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    window.findChild<QTabWidget*>("tabWidget")->setCurrentWidget(window.findChild<QWidget*>("tabProto"));
    choose(0);
    QCOMPARE(list->currentRow(), 0);
    auto* worth = window.findChild<QSpinBox*>("movableWorth");
    QTest::keyClick(worth, Qt::Key_Up);
    QTest::keyClick(worth, Qt::Key_Down);
    QCOMPARE(testsupport::messageBoxesDuring([&] { choose(3); }), QStringList());
    QCOMPARE(list->currentRow(), 3);

    QTest::keyClick(worth, Qt::Key_Up);
    const QStringList asked = testsupport::messageBoxesDuring([&] { choose(0); }, QMessageBox::No);
    QCOMPARE(asked, QStringList { "You have unsaved changes. Really load a new file?" });
    QCOMPARE(list->currentRow(), 3);
    QTest::keyClick(worth, Qt::Key_Down);
    QCOMPARE(testsupport::messageBoxesDuring([&] { QVERIFY(window.close()); }), QStringList());
}

// A copy saved under a name typed without an extension gets .pro, so that
// the list shows it next time it is filled.
void TestMainWindowProto::copySavedWithoutExtensionIsListed()
{
    {
        MainWindow window;
        window.findChild<QListWidget*>("protoList")->setCurrentRow(0);
        auto* saveAs = window.findChild<QWidget*>("tabProto")->findChild<QPushButton*>("buttonSaveAs");
        testsupport::answerFileDialog(protoDir + "005031_copy");
        saveAs->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
    }
    MainWindow window;
    auto* list = window.findChild<QListWidget*>("protoList");
    QCOMPARE(list->findItems("005031_copy.pro", Qt::MatchExactly).size(), 1);
    QVERIFY(!QFile::exists(protoDir + "005031_copy"));
    QFile::remove(protoDir + "005031_copy.pro");
}

QTEST_MAIN(TestMainWindowProto)
#include "test_mainwindow_proto.moc"
