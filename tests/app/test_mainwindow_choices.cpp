// The lists and trees of the main window as the user picks from them: one
// question per choice while the tab holds edits, the highlight back on the
// open file after No, and a new base directory that refills the lists and
// leaves every tab, its file and its edits as they are.
#include "ArtWidget.h"
#include "DialogueEditWidget.h"
#include "DlgPcLineEditWidget.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "MesWidget.h"
#include "ModalAnswer.h"
#include "ProtoWidget.h"
#include "ScriptWidget.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WidgetLookup.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

using namespace gamefolder;
using testsupport::child;
using testsupport::messageBoxesDuring;

// One list or tree of the window, the tab it feeds, and how the test edits
// that tab and reads what it shows.
struct Picker {
    QAbstractItemView* view = nullptr;
    EditorTab* tab = nullptr;
    // Persistent, as the file system model sorts its rows after they appear.
    QPersistentModelIndex first;
    QPersistentModelIndex second;
    std::function<void()> edit;
    std::function<QString()> shown;
    // The art tree opens a file when it is activated, not when it is highlighted.
    bool activates = false;
};

const QStringList ONE_QUESTION { DISCARD_QUESTION };

QModelIndexList highlighted(const QAbstractItemView* view)
{
    return view->selectionModel()->selectedIndexes();
}

} // namespace

class TestMainWindowChoices : public QObject {
    Q_OBJECT

    QTemporaryDir workDir;
    QString gameA;

    Picker pickerFor(MainWindow& window, const QString& name);
    // Opens the first file of the picker, as a plain choice, and edits it.
    void openAndEdit(MainWindow& window, const Picker& picker);

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void initTestCase();
    void oneQuestionPerChoice_data();
    void oneQuestionPerChoice();
    void newBaseDirectoryKeepsEveryTab();
    void focusAloneOpensNothing();
};

void TestMainWindowChoices::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path()));
    gameA = makeSampleGame(workDir.filePath("gameA"));
    QVERIFY(QDir().mkpath("data/art/items"));
    QVERIFY(QFile::copy(TOMEWICK_SAMPLE_DIR "/data/art/critters/beetle.art", "data/art/items/beetle.art"));
    QVERIFY(QFile::copy(TOMEWICK_SAMPLE_DIR "/data/art/items/coin.art", "data/art/items/coin.art"));
}

Picker TestMainWindowChoices::pickerFor(MainWindow& window, const QString& name)
{
    Picker picker;
    picker.view = child<QAbstractItemView>(window, name);
    QAbstractItemModel* model = picker.view->model();
    if (name == "listScripts") {
        auto* editor = window.findChild<ScriptWidget*>();
        picker.tab = editor;
        picker.edit = [editor] { QTest::keyClicks(child<QLineEdit>(*editor, "editDesc"), "!"); };
        picker.shown = [editor] {
            return child<QLabel>(*editor, "labelHeader")->text() + " "
                + child<QLineEdit>(*editor, "editDesc")->text();
        };
    } else if (name == "protoList") {
        auto* editor = window.findChild<ProtoWidget*>();
        picker.tab = editor;
        picker.edit = [editor] {
            auto* worth = child<QSpinBox>(*editor, "movableWorth");
            worth->setValue(worth->value() + 1);
        };
        picker.shown = [editor] {
            return child<QLabel>(*editor, "labelIndex")->text() + " "
                + QString::number(child<QSpinBox>(*editor, "movableWorth")->value());
        };
    } else if (name == "treeMes") {
        auto* editor = window.findChild<MesWidget*>();
        auto* table = child<QTableWidget>(*editor, "table");
        picker.tab = editor;
        picker.edit = [table] { table->item(0, 1)->setText("changed"); };
        picker.shown
            = [table] { return QString::number(table->rowCount()) + " " + table->item(0, 1)->text(); };
        picker.first = model->index(0, 0, model->index(0, 0)); // the first two files of the group MES
        picker.second = model->index(1, 0, model->index(0, 0));
        return picker;
    } else {
        auto* editor = window.findChild<ArtWidget*>();
        auto* files = qobject_cast<QFileSystemModel*>(model);
        const QModelIndex folder = files->index(QDir::currentPath() + "/data/art/items");
        qobject_cast<QTreeView*>(picker.view)->expand(folder);
        const QString folderPath = folder.data(QFileSystemModel::FilePathRole).toString();
        picker.first = files->index(folderPath + "/beetle.art");
        picker.second = files->index(folderPath + "/coin.art");
        // Down goes from the first to the second once the model has sorted them.
        for (int wait = 0; wait < 500 && (picker.first.row() != 0 || picker.second.row() != 1); ++wait)
            QTest::qWait(10);
        picker.tab = editor;
        picker.activates = true;
        picker.edit = [editor] { child<QPushButton>(*editor, "paletteButtonNew")->click(); };
        picker.shown
            = [editor] { return QString::number(child<QListWidget>(*editor, "listPalettes")->count()); };
        return picker;
    }
    picker.first = model->index(0, 0);
    picker.second = model->index(1, 0);
    return picker;
}

void TestMainWindowChoices::openAndEdit(MainWindow& window, const Picker& picker)
{
    window.findChild<QTabWidget*>("tabWidget")->setCurrentWidget(picker.view->parentWidget());
    const QStringList boxes = messageBoxesDuring([&] {
        picker.view->setCurrentIndex(picker.first);
        if (picker.activates)
            emit picker.view->activated(picker.first);
    });
    QCOMPARE(boxes, QStringList());
    const QString before = picker.shown();
    picker.edit();
    QVERIFY(picker.tab->isModified());
    QVERIFY(picker.shown() != before);
}

void TestMainWindowChoices::oneQuestionPerChoice_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("mouse");
    for (const char* view : { "listScripts", "treeMes", "protoList", "artTree" }) {
        QTest::addRow("%s, keyboard", view) << view << false;
        QTest::addRow("%s, mouse", view) << view << true;
    }
}

// The user moves to the next file with Down (and Enter in the art tree) or
// clicks it (double-clicks it in the art tree) while the tab holds edits:
// one question; No leaves the tab as it was and the highlight on its file;
// the same gesture again, answered Yes, opens the other file.
void TestMainWindowChoices::oneQuestionPerChoice()
{
    QFETCH(QString, view);
    QFETCH(bool, mouse);
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Picker picker = pickerFor(window, view);
    openAndEdit(window, picker);
    if (QTest::currentTestFailed())
        return;
    const QString edited = picker.shown();

    const auto chooseSecond = [&] {
        if (mouse) {
            const QPoint at = picker.view->visualRect(picker.second).center();
            QTest::mouseClick(picker.view->viewport(), Qt::LeftButton, {}, at);
            if (picker.activates)
                QTest::mouseDClick(picker.view->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(picker.view, Qt::Key_Down);
            if (picker.activates)
                QTest::keyClick(picker.view, Qt::Key_Return);
        }
    };
    QCOMPARE(messageBoxesDuring(chooseSecond, QMessageBox::No), ONE_QUESTION);
    QVERIFY(picker.tab->isModified());
    QCOMPARE(picker.shown(), edited);
    QCOMPARE(picker.view->currentIndex(), QModelIndex(picker.first));
    QCOMPARE(highlighted(picker.view), QModelIndexList { QModelIndex(picker.first) });

    QCOMPARE(messageBoxesDuring(chooseSecond, QMessageBox::Yes), ONE_QUESTION);
    QVERIFY(!picker.tab->isModified());
    QVERIFY(picker.shown() != edited);
    QCOMPARE(picker.view->currentIndex(), QModelIndex(picker.second));
    QCOMPARE(highlighted(picker.view), QModelIndexList { QModelIndex(picker.second) });
}

// Configure points the window at another game folder holding files of the
// same names: the lists show that folder, and not one tab changes, asks or
// warns; the next choice asks once, and No leaves nothing highlighted.
void TestMainWindowChoices::newBaseDirectoryKeepsEveryTab()
{
    const QString gameB = makeGameFrom(workDir.filePath("gameB"),
        { { "scr/00002.scr", "scr/00001.scr" }, { "scr/00002.scr", "scr/00007.scr" },
            { "mes/sample_names.mes", "mes/sample_messages.mes" },
            { "proto/008040 - Armor.pro", "proto/006101 - Weapon.pro" },
            { "proto/008040 - Armor.pro", "proto/other.pro" } });
    useAsBaseDir(gameA);
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    QList<Picker> pickers;
    for (const char* name : { "listScripts", "treeMes", "protoList", "artTree" }) {
        pickers << pickerFor(window, name);
        openAndEdit(window, pickers.last());
        if (QTest::currentTestFailed())
            return;
    }
    QStringList shown;
    for (const Picker& picker : pickers)
        shown << picker.shown();

    // The Dialogue tab opens its files itself; its edit sits in the line editor.
    const QString talk = workDir.filePath("talk.dlg");
    QVERIFY(testsupport::writeFile(talk, "{10}{Hello}{}{}{}{}{}\r\n\t{11}{Hi there}{}{4}{}{0}{}\r\n"));
    auto* dialogue = window.findChild<DialogueEditWidget*>();
    tabs->setCurrentWidget(dialogue->parentWidget());
    dialogue->loadFile(talk);
    auto* pcTree = child<QTreeWidget>(*dialogue, "treePC");
    const QPoint line = pcTree->visualRect(pcTree->model()->index(0, 0)).center();
    QTest::mouseClick(pcTree->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(pcTree->viewport(), Qt::LeftButton, {}, line);
    auto* pcText = child<QPlainTextEdit>(*window.findChild<DlgPcLineEditWidget*>(), "text");
    QTest::keyClicks(pcText, "Well, ");
    QVERIFY(dialogue->isModified());
    const QString dialogueText = pcText->toPlainText();

    const QStringList boxes = messageBoxesDuring(
        [&] {
            configure(window, [&](QDialog* options) {
                auto* edit = options->findChild<QLineEdit*>("baseDirLineEdit");
                edit->setText(gameB);
                emit edit->editingFinished();
                clickButton(options, QDialogButtonBox::Ok);
            });
        },
        QMessageBox::No);
    QCOMPARE(boxes, QStringList());

    for (int i = 0; i < pickers.size(); ++i) {
        QVERIFY2(pickers[i].tab->isModified(), qPrintable(pickers[i].view->objectName()));
        QCOMPARE(pickers[i].shown(), shown[i]);
    }
    QVERIFY(dialogue->isModified());
    QCOMPARE(pcText->toPlainText(), dialogueText);
    QCOMPARE(child<QLabel>(*dialogue, "label_currentFileName")->text(), QString("talk.dlg"));
    QCOMPARE(window.findChild<ScriptWidget*>()->getScript().fileName, gameA + "/data/scr/00001.scr");

    auto* scripts = child<QListWidget>(window, "listScripts");
    QCOMPARE(listed(scripts), (QStringList { "00001.scr", "00007.scr" }));
    QCOMPARE(listed(child<QListWidget>(window, "protoList")),
        (QStringList { "006101 - Weapon.pro", "other.pro" }));
    const QTreeWidgetItem* mesGroup = child<QTreeWidget>(window, "treeMes")->topLevelItem(0);
    QCOMPARE(mesGroup->childCount(), 1);
    QCOMPARE(mesGroup->child(0)->text(0), QString("sample_messages.mes"));
    for (int i = 0; i < 3; ++i) // the art tree stays as it was
        QCOMPARE(highlighted(pickers[i].view), QModelIndexList());

    tabs->setCurrentWidget(scripts->parentWidget());
    QCOMPARE(messageBoxesDuring([&] { scripts->setCurrentRow(0); }, QMessageBox::No), ONE_QUESTION);
    QCOMPARE(highlighted(scripts), QModelIndexList());
    QVERIFY(!scripts->currentIndex().isValid());
    QCOMPARE(pickers[0].shown(), shown[0]);
    QCOMPARE(window.findChild<ScriptWidget*>()->getScript().fileName, gameA + "/data/scr/00001.scr");
}

// Tabbing into a list makes its first item current, but highlights nothing
// and chooses nothing.
void TestMainWindowChoices::focusAloneOpensNothing()
{
    useAsBaseDir(gameA);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* scripts = child<QListWidget>(window, "listScripts");
    scripts->setFocus(Qt::TabFocusReason);
    QVERIFY(scripts->hasFocus());
    QCOMPARE(scripts->currentRow(), 0);
    QCOMPARE(highlighted(scripts), QModelIndexList());
    QCOMPARE(child<QLabel>(*window.findChild<ScriptWidget*>(), "labelHeader")->text(), QString("No script"));
}

QTEST_MAIN(TestMainWindowChoices)
#include "test_mainwindow_choices.moc"
