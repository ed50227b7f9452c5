#include "GameFolder.h"
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "Warnings.h"
#include "WholeControls.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using testsupport::child;

namespace {

// How the user fills one tab: the tab and the steps that open a typical file
// in it.
struct Filling {
    int tab;
    void (*open)(MainWindow& window);
    // At the size the window opens at, no form of the tab scrolls sideways
    // (the sprite and prototype forms may, on a small screen).
    bool fitsAcross = false;
};

QWidget* tabPage(MainWindow& window, int tab)
{
    return child<QTabWidget>(window, "tabWidget")->widget(tab);
}

void openScript(MainWindow& window)
{
    child<QListWidget>(window, "listScripts")->setCurrentRow(0);
}

void openMessages(MainWindow& window)
{
    auto* tree = child<QTreeWidget>(window, "treeMes");
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
}

// The middle of the line's number in a tree of the Dialogue tab.
QPoint lineInTree(const QTreeWidget* tree, int number)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(QString::number(number), Qt::MatchExactly, 0);
    if (found.isEmpty())
        qFatal("no line %d", number);
    const QHeaderView* header = tree->header();
    return { header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
        tree->visualItemRect(found[0]).center().y() };
}

// A dialogue shaped like the game's files: blank lines between the NPC
// lines, PC lines indented by a tab, short codes for the shop's services, a
// local flag tested and set; the texts are this test's own.
const QByteArray SHAPED_DIALOGUE
    = "\r\n"
      "{10}{What can I do for you?}{What can I do for you, my lady?}{}{}{}{}\r\n"
      "\t{11}{B:}{}{1}{}{20}{}\r\n"
      "\t{12}{Is there any work for me?}{}{1}{lf 1 0}{20}{lf 1 1}\r\n"
      "\t{13}{E:}{}{1}{}{0}{}\r\n"
      "\r\n"
      "{20}{Bring back my hammer and you will be paid.}"
      "{Bring back my hammer, my lady, and you will be paid.}{}{}{}{lf 1 1, gv 12 1}\r\n";

// Opens that dialogue through the tab's own chooser and the line with a
// double click in the tree of its kind.
void openDialogueLine(MainWindow& window, const char* treeName, int number)
{
    QWidget* page = tabPage(window, 2);
    testsupport::answerFileDialog(QDir::current().filePath("data/dlg/shaped.dlg"));
    QTest::mouseClick(child<QPushButton>(*page, "buttonOpenFile"), Qt::LeftButton);
    if (QByteArray(treeName) == "treeNPC")
        child<QRadioButton>(*page, "radioNPC")->click();
    auto* tree = child<QTreeWidget>(*page, treeName);
    const QPoint line = lineInTree(tree, number);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, line);
}

// A PC line with one test and one result; the editor shows its results.
void openPcLine(MainWindow& window)
{
    openDialogueLine(window, "treePC", 12);
}

void openPcLineTests(MainWindow& window)
{
    openPcLine(window);
    child<QToolBox>(*tabPage(window, 2), "toolBox")->setCurrentIndex(0);
}

// An NPC line with two results.
void openNpcLine(MainWindow& window)
{
    openDialogueLine(window, "treeNPC", 20);
}

void openSprite(MainWindow& window)
{
    auto* tree = child<QTreeView>(window, "artTree");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    const QModelIndex sprite = model->index(QDir::current().filePath("data/art/critters/beetle.art"));
    tree->setCurrentIndex(sprite);
    emit tree->activated(sprite);
}

// The prototypes of the game folder, in the order the list shows them.
const QStringList PROTOTYPES = { QStringLiteral("001020 - Wall.pro"), QStringLiteral("002001 - Portal.pro"),
    QStringLiteral("006101 - Weapon.pro"), QStringLiteral("008040 - Armor.pro"),
    QStringLiteral("014120 - Schematic.pro") };

void openPrototype(MainWindow& window, const QString& name)
{
    auto* list = child<QListWidget>(window, "protoList");
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no prototype %s", qPrintable(name));
    list->setCurrentItem(found[0]);
}

// A weapon shows the widest group of the form.
void openWeapon(MainWindow& window)
{
    openPrototype(window, PROTOTYPES[2]);
}

const QList<std::pair<const char*, Filling>> FILLINGS = {
    { "Script", { 0, openScript } },
    { "Mes", { 1, openMessages } },
    { "Dialogue, a PC line's results", { 2, openPcLine, true } },
    { "Dialogue, a PC line's tests", { 2, openPcLineTests, true } },
    { "Dialogue, an NPC line", { 2, openNpcLine, true } },
    { "Art", { 3, openSprite } },
    { "Proto", { 4, openWeapon } },
};

// Screens on which the window opens large enough for every form to show its
// whole width.
const QRect SCREENS_THAT_FIT[] = { QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1024) };

// Opens the window as the program does on a screen whose free area is
// available.
void startOn(MainWindow& window, const QRect& available)
{
    window.fitInto(available);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void fill(MainWindow& window, const Filling& filling)
{
    child<QTabWidget>(window, "tabWidget")->setCurrentIndex(filling.tab);
    filling.open(window);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QVERIFY(testsupport::settleLayouts(window));
}

// What of the Proto tab the user cannot see whole once the window has come to
// rest: cut controls, and a form that scrolls sideways.
QStringList protoTabNotWhole(MainWindow& window)
{
    if (!testsupport::settleLayouts(window))
        return { QStringLiteral("the window never comes to rest") };
    QWidget* page = tabPage(window, 4);
    return testsupport::cutControls(*page) + testsupport::scrolledSideways(*page);
}

// Gives the shown prototype's first script point a script with the largest
// numbers the script dialog takes and all its flags: as long a text as a
// point's button shows.
void attachLongestScript(MainWindow& window)
{
    auto* scripts = child<QWidget>(*child<QWidget>(window, "movableGroup"), "ProtoScriptsWidget");
    auto* points = child<QGroupBox>(*scripts, "groupBox");
    if (!points->isChecked())
        QTest::keyClick(points, Qt::Key_Space);
    QTest::mouseClick(points->findChildren<QCheckBox*>().value(0), Qt::LeftButton);
    QVERIFY(testsupport::settleLayouts(window));
    testsupport::answerNextModal([](QWidget* dialog) {
        for (QSpinBox* number : dialog->findChildren<QSpinBox*>()) {
            QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(number, QString::number(number->maximum()));
        }
        for (QCheckBox* flag : dialog->findChildren<QCheckBox*>())
            QTest::keyClick(flag, Qt::Key_Space);
        QTest::mouseClick(
            child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QToolButton* script = points->findChildren<QToolButton*>().value(0);
    QTest::mouseClick(script, Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(script->text(), QStringLiteral("2000000: counters=(255 255 255 255), flags=0xffffffff"));
}

} // namespace

Q_DECLARE_METATYPE(Filling)

// The window as it opens on screens of the sizes modders use, and at the
// smallest size it can be given, with a typical file in each tab.
class TestMainWindowLayout : public QObject {
    Q_OBJECT

    QTemporaryDir workDir;

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void initTestCase();
    void everyControlIsWhole_data();
    void everyControlIsWhole();
    void dialogueRowsWidenTheirEditorAsValuesAreTyped_data();
    void dialogueRowsWidenTheirEditorAsValuesAreTyped();
    void noPrototypeScrollsSideways_data();
    void noPrototypeScrollsSideways();
    void scriptDescriptionShowsAllItsCharacters_data();
    void scriptDescriptionShowsAllItsCharacters();
    void opensInsideTheFreeArea_data();
    void opensInsideTheFreeArea();
    void filledTabsKeepTheMinimumWidth();
};

void TestMainWindowLayout::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path()));
    // The art tree shows data/art below the working folder, the lists the
    // base directory's files: one folder serves both.
    QList<std::pair<QString, QString>> files;
    for (const char* file : { "scr/00001.scr", "mes/sample_messages.mes", "art/critters/beetle.art",
             "proto/006101 - Weapon.pro", "proto/008040 - Armor.pro", "proto/014120 - Schematic.pro",
             "proto/002001 - Portal.pro", "proto/001020 - Wall.pro" })
        files.append(std::pair<QString, QString>(file, file));
    gamefolder::makeGameFrom(workDir.path(), files);
    QVERIFY(QDir(workDir.path()).mkpath("data/dlg"));
    QVERIFY(testsupport::writeFile(workDir.filePath("data/dlg/shaped.dlg"), SHAPED_DIALOGUE));
}

void TestMainWindowLayout::everyControlIsWhole_data()
{
    QTest::addColumn<Filling>("filling");
    QTest::addColumn<QRect>("screen");
    for (const auto& [tab, filling] : FILLINGS) {
        for (const QRect& screen :
            { QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1024), QRect(0, 0, 1920, 1080) })
            QTest::addRow("%s, on %dx%d", tab, screen.width(), screen.height()) << filling << screen;
        QTest::addRow("%s, at the smallest window", tab) << filling << QRect();
    }
}

// Every control of the tab is as large as it needs to be and in view, or in
// a part of the tab that scrolls.
void TestMainWindowLayout::everyControlIsWhole()
{
    QFETCH(Filling, filling);
    QFETCH(QRect, screen);
    MainWindow window;
    startOn(window, screen.isValid() ? screen : QRect(0, 0, 1024, 768));
    fill(window, filling);
    if (QTest::currentTestFailed())
        return;
    if (!screen.isValid()) {
        window.resize(window.minimumSizeHint());
        QVERIFY(testsupport::settleLayouts(window));
    }
    const QStringList cut = testsupport::cutControls(*tabPage(window, filling.tab));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    if (screen.isValid() && filling.fitsAcross) {
        const QStringList sideways = testsupport::scrolledSideways(*tabPage(window, filling.tab));
        QVERIFY2(sideways.isEmpty(), qPrintable(sideways.join('\n')));
    }
}

void TestMainWindowLayout::dialogueRowsWidenTheirEditorAsValuesAreTyped_data()
{
    QTest::addColumn<Filling>("filling");
    QTest::addColumn<QRect>("screen");
    for (const auto& [tab, filling] : FILLINGS) {
        if (filling.tab != 2 || filling.open == openPcLine)
            continue;
        for (const QRect& screen : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) })
            QTest::addRow("%s, on %dx%d", tab, screen.width(), screen.height()) << filling << screen;
    }
}

// A value typed into a row widens its box, and the line editor takes the
// room from the tree, so that the row stays whole in view.
void TestMainWindowLayout::dialogueRowsWidenTheirEditorAsValuesAreTyped()
{
    QFETCH(Filling, filling);
    QFETCH(QRect, screen);
    MainWindow window;
    startOn(window, screen);
    fill(window, filling);
    if (QTest::currentTestFailed())
        return;
    QWidget* page = tabPage(window, filling.tab);
    // The row of tests or results in view, found by its form's name.
    QWidget* row = nullptr;
    for (auto* found : page->findChildren<QWidget*>("DialogueTestsWidget"))
        if (found->isVisible())
            row = found;
    QVERIFY(row);
    for (const char* name : { "spin1", "spin2" }) {
        auto* box = child<QSpinBox>(*row, name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "-2147483648");
        QVERIFY(testsupport::settleLayouts(window));
    }
    const QStringList cut = testsupport::cutControls(*page) + testsupport::scrolledSideways(*page);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestMainWindowLayout::noPrototypeScrollsSideways_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("thenLongestScript");
    for (const QRect& screen : SCREENS_THAT_FIT) {
        const int width = screen.width();
        const int height = screen.height();
        for (const QString& prototype : PROTOTYPES)
            QTest::addRow("%s opened first, on %dx%d", qPrintable(prototype), width, height)
                << screen << QStringList { prototype } << false;
        QTest::addRow("each opened in the list's order, on %dx%d", width, height)
            << screen << PROTOTYPES << false;
        QTest::addRow("the armor given a script of the longest text, on %dx%d", width, height)
            << screen << QStringList { PROTOTYPES[3] } << true;
    }
}

// At the size the window opens at, the Proto form shows the groups of each
// prototype across their whole width: whichever the user opens first, and
// whatever was open before, also while the window is still laying itself out
// after start-up; and once a script of the longest text is attached.
void TestMainWindowLayout::noPrototypeScrollsSideways()
{
    QFETCH(QRect, screen);
    QFETCH(QStringList, opened);
    QFETCH(bool, thenLongestScript);
    MainWindow window;
    startOn(window, screen);
    child<QTabWidget>(window, "tabWidget")->setCurrentIndex(4);
    auto* list = child<QListWidget>(window, "protoList");
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed << list->item(row)->text();
    QCOMPARE(listed, PROTOTYPES);
    for (const QString& prototype : opened) {
        openPrototype(window, prototype);
        const QStringList notWhole = protoTabNotWhole(window);
        QVERIFY2(notWhole.isEmpty(), qPrintable(prototype + ": " + notWhole.join('\n')));
    }
    if (!thenLongestScript)
        return;
    attachLongestScript(window);
    if (QTest::currentTestFailed())
        return;
    const QStringList notWhole = protoTabNotWhole(window);
    QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole.join('\n')));
}

void TestMainWindowLayout::scriptDescriptionShowsAllItsCharacters_data()
{
    QTest::addColumn<QRect>("screen");
    for (const QRect& screen : SCREENS_THAT_FIT)
        QTest::addRow("%dx%d", screen.width(), screen.height()) << screen;
}

// At the size the window opens at, a description of as many characters as
// the box takes shows whole, without scrolling inside the box.
void TestMainWindowLayout::scriptDescriptionShowsAllItsCharacters()
{
    QFETCH(QRect, screen);
    MainWindow window;
    startOn(window, screen);
    fill(window, FILLINGS[0].second);
    auto* box = child<QLineEdit>(window, "editDesc");
    const QString description = QStringLiteral("The guard at the north gate greets you.");
    QCOMPARE(description.size(), box->maxLength());
    box->setText(description);
    const auto cursorAt = [box](int position) {
        box->setCursorPosition(position);
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = cursorAt(0);
    const int end = cursorAt(description.size());
    QCOMPARE(end - start, box->fontMetrics().horizontalAdvance(description));
}

void TestMainWindowLayout::opensInsideTheFreeArea_data()
{
    QTest::addColumn<QRect>("available");
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768);
    QTest::newRow("1280x1024 below a panel") << QRect(0, 32, 1280, 992);
    QTest::newRow("a second screen of 1024x768") << QRect(1280, 0, 1024, 768);
    QTest::newRow("800x600, narrower than the window can be") << QRect(0, 0, 800, 600);
}

// The window is no larger than the screen's free area, but where a screen
// is narrower than the window's minimum width, and its frame starts inside
// that area, with the title bar that a window manager draws on top.
void TestMainWindowLayout::opensInsideTheFreeArea()
{
    QFETCH(QRect, available);
    MainWindow window;
    startOn(window, available);
    QVERIFY(window.width() <= std::max(available.width(), window.minimumSizeHint().width()));
    QVERIFY(window.height() <= available.height());
    const QPoint corner = window.frameGeometry().topLeft();
    QVERIFY2(available.contains(corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

// A file open in each tab leaves the window as narrow as it could be with
// none, so that it still fits a screen 813 pixels wide.
void TestMainWindowLayout::filledTabsKeepTheMinimumWidth()
{
    MainWindow window;
    startOn(window, QRect(0, 0, 1024, 768));
    for (const auto& [tab, filling] : FILLINGS)
        fill(window, filling);
    QVERIFY2(window.minimumSizeHint().width() <= 813,
        qPrintable(QString::number(window.minimumSizeHint().width())));
}

QTEST_MAIN(TestMainWindowLayout)
#include "test_mainwindow_layout.moc"
