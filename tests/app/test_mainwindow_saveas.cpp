// After a Save As the lists and trees of the main window say which file each
// tab holds: the copy a tab now holds is listed and highlighted, or nothing
// is highlighted when no item names it, and clicking the file the tab held
// before opens it (asking first while the tab holds edits); a tab that keeps
// its file after saving a copy keeps its highlight too.
#include "ArtWidget.h"
#include "DialogueEditWidget.h"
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
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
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

const QStringList ONE_QUESTION { DISCARD_QUESTION };

// An item as the user reads it: its text, below the texts of the items above
// it ("MES/sample_messages.mes", "items/beetle.art").
QString nameOf(const QAbstractItemView* view, QModelIndex item)
{
    QStringList parts;
    for (; item.isValid() && item != view->rootIndex(); item = item.parent())
        parts.prepend(item.data().toString());
    return parts.join('/');
}

// What the view highlights, by name; empty when nothing is.
QString highlighted(const QAbstractItemView* view)
{
    QStringList names;
    for (const QModelIndex& item : view->selectionModel()->selectedIndexes())
        names << nameOf(view, item);
    return names.join(", ");
}

QModelIndex itemNamed(const QAbstractItemView* view, const QString& name, const QModelIndex& parent)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex item = model->index(row, 0, parent);
        if (nameOf(view, item) == name)
            return item;
        const QModelIndex below = itemNamed(view, name, item);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

// Clicks the item of that name; the item must be there.
void click(QAbstractItemView* view, const QString& name)
{
    const QModelIndex item = itemNamed(view, name, view->rootIndex());
    if (!item.isValid())
        qFatal("no item %s", qPrintable(name));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

void doubleClick(QAbstractItemView* view, const QString& name)
{
    click(view, name);
    const QModelIndex item = itemNamed(view, name, view->rootIndex());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

// Save As through a tab's button, to a path typed in the chooser; the file
// a copy replaces is replaced.
void saveAs(QPushButton* button, const QString& typed)
{
    testsupport::answerFileDialog(typed);
    messageBoxesDuring([button] { button->click(); }, QMessageBox::Yes);
    QCOMPARE(testsupport::pendingAnswers(), 0);
}

} // namespace

class TestMainWindowSaveAs : public QObject {
    Q_OBJECT

    QTemporaryDir root;

    QString path(const QString& below) const { return root.filePath(below); }
    void show(MainWindow& window, const char* tab);
    // The Mes tab, for a .mes and for a .dlg file.
    void mesTabHoldsTheCopy();
    void mesTabCases(const QString& original, const QString& copy);

private slots:
    // The settings file, which names the game folder, stays where it was
    // first read.
    void initTestCase();
    // Every case starts from the same game folder, without the copies of the
    // cases before it.
    void init();
    void mesFileCopy_data();
    void mesFileCopy() { mesTabHoldsTheCopy(); }
    void dialogueTableCopy_data();
    void dialogueTableCopy() { mesTabHoldsTheCopy(); }
    void protoCopy_data();
    void protoCopy();
    void artCopy_data();
    void artCopy();
    void dialogueCopyJoinsTheTreeAndKeepsEveryHighlight();
};

void TestMainWindowSaveAs::initTestCase()
{
    QVERIFY(root.isValid());
    QVERIFY(QDir::setCurrent(root.path()));
}

void TestMainWindowSaveAs::init()
{
    testsupport::failOnUnexpectedWarnings();
    for (const char* made : { "game", "elsewhere", "data" })
        QVERIFY(QDir(path(made)).removeRecursively());
    QFile::remove(path("linked game"));
    QList<std::pair<QString, QString>> files { { "dlg/old_table.dlg", "dlg/talk.dlg" },
        { "dlg/old_table.dlg", "dlg/wares.dlg" } };
    for (const QString file :
        { "scr/00001.scr", "scr/00002.scr", "mes/sample_messages.mes", "mes/sample_names.mes",
            "rules/sample_levels.mes", "proto/006101 - Weapon.pro", "proto/008040 - Armor.pro" })
        files.append(std::pair(file, file));
    makeGameFrom(path("game"), files);
    QVERIFY(QDir().mkpath("elsewhere"));
    QVERIFY(QFile::link(path("game"), path("linked game")));
    QVERIFY(QDir().mkpath("data/art/items"));
    QVERIFY(QFile::copy(TOMEWICK_SAMPLE_DIR "/data/art/critters/beetle.art", "data/art/items/beetle.art"));
    QVERIFY(QFile::copy(TOMEWICK_SAMPLE_DIR "/data/art/items/coin.art", "data/art/items/coin.art"));
}

void TestMainWindowSaveAs::show(MainWindow& window, const char* tab)
{
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    child<QTabWidget>(window, "tabWidget")->setCurrentWidget(child<QWidget>(window, tab));
}

// Rows: the path typed in Save As (below the test's folder), the item that
// names the copy then ("" for none), and whether clicking the original then
// opens it.
void TestMainWindowSaveAs::mesTabCases(const QString& original, const QString& copy)
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listedAs");
    QTest::addColumn<bool>("originalOpens");
    const QString group = original.section('/', 0, 0);
    const QString folder = "data/" + group.toLower() + "/";
    const QString name = original.section('/', 1);
    const QString copyName = copy + "." + QFileInfo(name).suffix();
    const QString listedCopy = group + "/" + copyName;
    QTest::newRow("a new name in its folder")
        << original << "game/" + folder + copyName << listedCopy << true;
    QTest::newRow("a new name typed without extension")
        << original << "game/" + folder + copy << listedCopy << true;
    QTest::newRow("its folder reached through a link")
        << original << "linked game/" + folder + copyName << listedCopy << true;
    QTest::newRow("a folder no list shows") << original << "elsewhere/" + copyName << "" << true;
    QTest::newRow("its own name") << original << "game/" + folder + name << original << false;
}

void TestMainWindowSaveAs::mesFileCopy_data()
{
    mesTabCases("MES/sample_messages.mes", "spell_copy");
    QTest::newRow("another listed folder") << "MES/sample_messages.mes"
                                           << "game/data/rules/spell_copy.mes"
                                           << "RULES/spell_copy.mes" << true;
}

void TestMainWindowSaveAs::dialogueTableCopy_data()
{
    mesTabCases("DLG/talk.dlg", "talk_copy");
    // That folder lists message files only.
    QTest::newRow("the message folder") << "DLG/talk.dlg"
                                        << "game/data/mes/talk_copy.dlg"
                                        << "" << true;
}

// Opened by a click in the tree and edited, the file is saved as a copy,
// which the tab then holds; the tab is edited again and the original clicked.
void TestMainWindowSaveAs::mesTabHoldsTheCopy()
{
    QFETCH(QString, original);
    QFETCH(QString, typed);
    QFETCH(QString, listedAs);
    QFETCH(bool, originalOpens);
    MainWindow window;
    show(window, "tabMes");
    auto* tree = child<QTreeWidget>(window, "treeMes");
    auto* editor = window.findChild<MesWidget*>();
    auto* table = child<QTableWidget>(*editor, "table");
    const auto text = [table] { return table->item(0, 1)->text(); };
    QCOMPARE(messageBoxesDuring([&] { click(tree, original); }), QStringList());
    const QString originalText = text();
    table->item(0, 1)->setText("saved in the copy");

    saveAs(child<QPushButton>(*editor, "saveAsButton"), path(typed));
    QCOMPARE(highlighted(tree), listedAs);
    QCOMPARE(text(), QString("saved in the copy"));

    table->item(0, 1)->setText("not saved");
    if (!originalOpens) {
        QCOMPARE(messageBoxesDuring([&] { click(tree, original); }), QStringList());
        QCOMPARE(text(), QString("not saved"));
        QCOMPARE(highlighted(tree), original);
        return;
    }
    QCOMPARE(messageBoxesDuring([&] { click(tree, original); }, QMessageBox::No), ONE_QUESTION);
    QCOMPARE(text(), QString("not saved"));
    QCOMPARE(highlighted(tree), listedAs);
    QCOMPARE(messageBoxesDuring([&] { click(tree, original); }, QMessageBox::Yes), ONE_QUESTION);
    QCOMPARE(text(), originalText);
    QCOMPARE(highlighted(tree), original);
}

void TestMainWindowSaveAs::protoCopy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    const QString weapon = "006101 - Weapon.pro";
    const QString armor = "008040 - Armor.pro";
    QTest::newRow("a new name in its folder")
        << "game/data/proto/weapon_copy.pro" << QStringList { weapon, armor, "weapon_copy.pro" };
    QTest::newRow("a folder no list shows") << "elsewhere/weapon_copy.pro" << QStringList { weapon, armor };
    QTest::newRow("its own name") << "game/data/proto/" + weapon << QStringList { weapon, armor };
}

// The Proto tab goes on holding the prototype it loaded after saving a copy:
// the list highlights that file, and clicking it opens nothing and asks
// nothing while the tab holds edits.
void TestMainWindowSaveAs::protoCopy()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    MainWindow window;
    show(window, "tabProto");
    auto* list = child<QListWidget>(window, "protoList");
    auto* editor = window.findChild<ProtoWidget*>();
    auto* worth = child<QSpinBox>(*editor, "movableWorth");
    const QString original = "006101 - Weapon.pro";
    QCOMPARE(messageBoxesDuring([&] { click(list, original); }), QStringList());
    worth->setValue(worth->value() + 1);

    saveAs(child<QPushButton>(*editor, "buttonSaveAs"), path(typed));
    QCOMPARE(highlighted(list), original);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    QCOMPARE(shown, listed);

    worth->setValue(worth->value() + 1);
    const int edited = worth->value();
    QVERIFY(editor->isModified());
    QCOMPARE(messageBoxesDuring([&] { click(list, original); }), QStringList());
    QCOMPARE(worth->value(), edited);
    QCOMPARE(highlighted(list), original);
    QCOMPARE(messageBoxesDuring([&] { click(list, "008040 - Armor.pro"); }, QMessageBox::No), ONE_QUESTION);
    QCOMPARE(highlighted(list), original);
}

void TestMainWindowSaveAs::artCopy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("palette");
    QTest::addColumn<int>("filesBeside");
    QTest::newRow("a new name in its folder") << "data/art/items/beetle_copy.art" << false << 3;
    QTest::newRow("a folder no list shows") << "elsewhere/beetle_copy.art" << false << 2;
    QTest::newRow("its own name") << "data/art/items/beetle.art" << false << 2;
    QTest::newRow("a palette beside it") << "data/art/items/beetle" << true << 3;
}

// The Art tab goes on holding the sprite it loaded after saving a copy of it
// or of a palette: once the tree shows the new file, it still highlights that
// sprite, and clicking it opens nothing.
void TestMainWindowSaveAs::artCopy()
{
    QFETCH(QString, typed);
    QFETCH(bool, palette);
    QFETCH(int, filesBeside);
    MainWindow window;
    show(window, "tabArt");
    auto* tree = child<QTreeView>(window, "artTree");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    const QModelIndex folder = model->index(QDir::currentPath() + "/data/art/items");
    tree->expand(folder);
    QTRY_COMPARE(model->rowCount(folder), 2);
    auto* editor = window.findChild<ArtWidget*>();
    auto* palettes = child<QListWidget>(*editor, "listPalettes");
    const QString original = "items/beetle.art";
    QCOMPARE(messageBoxesDuring([&] { doubleClick(tree, original); }), QStringList());
    child<QPushButton>(*editor, "paletteButtonNew")->click();
    QCOMPARE(palettes->count(), 3);

    if (palette) {
        testsupport::answerNextModal([&](QWidget* dialog) {
            saveAs(child<QPushButton>(*dialog, "buttonSave"), path(typed));
            qobject_cast<QDialog*>(dialog)->reject();
        });
        doubleClick(palettes, "Palette 0");
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QVERIFY(QFile::exists(path(typed + ".vxp")));
    } else {
        saveAs(child<QPushButton>(*editor, "buttonSave"), path(typed));
    }
    QTRY_COMPARE(model->rowCount(folder), filesBeside);
    QCOMPARE(highlighted(tree), original);

    child<QPushButton>(*editor, "paletteButtonNew")->click();
    QCOMPARE(messageBoxesDuring([&] { click(tree, original); }), QStringList());
    QCOMPARE(palettes->count(), 4);
    QCOMPARE(highlighted(tree), original);
}

// The Dialogue tab opens and saves its files itself: a copy it saves into
// the dialogue folder joins the message tree, and the refilled lists still
// highlight the file each tab holds, which a click does not open again. The
// status bar goes on showing what the Dialogue tab says of its file.
void TestMainWindowSaveAs::dialogueCopyJoinsTheTreeAndKeepsEveryHighlight()
{
    // Not UTF-8, which the Dialogue tab names in the status bar.
    QVERIFY(testsupport::writeFile(
        path("game/data/dlg/talk.dlg"), "{10}{Caf\xe9?}{}{}{}{}{}\r\n\t{11}{Oui.}{}{4}{}{0}{}\r\n"));
    MainWindow window;
    auto* scripts = child<QListWidget>(window, "listScripts");
    auto* tree = child<QTreeWidget>(window, "treeMes");
    auto* protos = child<QListWidget>(window, "protoList");
    const auto clickOnTab = [&](QAbstractItemView* view, const QString& name) {
        child<QTabWidget>(window, "tabWidget")->setCurrentWidget(view->parentWidget());
        click(view, name);
    };
    show(window, "tabScripts");
    clickOnTab(scripts, "00002.scr");
    QTest::keyClicks(child<QLineEdit>(*window.findChild<ScriptWidget*>(), "editDesc"), "!");
    clickOnTab(tree, "DLG/wares.dlg");
    child<QTableWidget>(*window.findChild<MesWidget*>(), "table")->item(0, 1)->setText("edited");
    clickOnTab(protos, "008040 - Armor.pro");
    auto* worth = child<QSpinBox>(*window.findChild<ProtoWidget*>(), "movableWorth");
    worth->setValue(worth->value() + 1);

    child<QTabWidget>(window, "tabWidget")->setCurrentWidget(child<QWidget>(window, "tabDialogue"));
    auto* dialogue = window.findChild<DialogueEditWidget*>();
    testsupport::answerFileDialog(path("game/data/dlg/talk.dlg"));
    child<QPushButton>(*dialogue, "buttonOpenFile")->click();
    QCOMPARE(testsupport::pendingAnswers(), 0);
    auto* statusBar = child<QStatusBar>(window, "statusBar");
    const QString notice = statusBar->currentMessage();
    QVERIFY2(notice.startsWith("Encoding: Windows-"), qPrintable(notice));

    saveAs(child<QPushButton>(*dialogue, "buttonSaveAs"), path("game/data/dlg/talk_copy"));
    QVERIFY(itemNamed(tree, "DLG/talk_copy.dlg", QModelIndex()).isValid());
    QCOMPARE(statusBar->currentMessage(), notice);
    QCOMPARE(highlighted(scripts), QString("00002.scr"));
    QCOMPARE(highlighted(tree), QString("DLG/wares.dlg"));
    QCOMPARE(highlighted(protos), QString("008040 - Armor.pro"));

    // Every tab holds edits: a click that opened a file would ask.
    QCOMPARE(messageBoxesDuring([&] {
        clickOnTab(scripts, "00002.scr");
        clickOnTab(tree, "DLG/wares.dlg");
        clickOnTab(protos, "008040 - Armor.pro");
    }),
        QStringList());
    QVERIFY(window.findChild<ScriptWidget*>()->isModified());
    QVERIFY(window.findChild<MesWidget*>()->isModified());
    QVERIFY(window.findChild<ProtoWidget*>()->isModified());
}

QTEST_MAIN(TestMainWindowSaveAs)
#include "test_mainwindow_saveas.moc"
