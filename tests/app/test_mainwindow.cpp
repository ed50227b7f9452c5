/*
 * Qt Test suite that drives the main window through its lists, tabs, menus and options dialog.
 * initTestCase makes a temporary directory the working directory, lays out the game folders there
 * and points Tomewick.ini at gameA. Most slots then build a fresh MainWindow, which loads the
 * folder the ini names. Qt Test runs the slots in the order they are declared, and some rely on
 * the base directory an earlier slot stored. Modal dialogs and message boxes are answered by
 * queuing a response through testsupport before the triggering step, then checking that nothing is
 * left pending.
 */
#include "DialogAbout.h"
#include "DialogOptions.h"
#include "DialogueEditWidget.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "MesWidget.h"
#include "ModalAnswer.h"
#include "ProtoWidget.h"
#include "ScriptWidget.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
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

// Collects the first-column texts of the children of the top-level item at index, in tree order;
// index must name an existing top-level item.
QStringList group(const QTreeWidget* tree, int index)
{
    QStringList names;
    const QTreeWidgetItem* top = tree->topLevelItem(index);
    for (int i = 0; i < top->childCount(); ++i)
        names << top->child(i)->text(0);
    return names;
}

// Runs action while a question is answered with button; the question must be
// the one about losing edits.
void answerDiscardQuestion(QMessageBox::StandardButton button, const std::function<void()>& action)
{
    // The answer is queued before action because the box opens modally inside it. A pending count
    // of zero afterwards proves a box was really shown, and the text check proves it was the
    // discard question, not some other box.
    testsupport::answerMessageBox(button);
    action();
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(testsupport::lastMessageBoxText(), DISCARD_QUESTION);
}

} // namespace

// Each slot builds its own window. Fields set up in initTestCase and files left by earlier slots
// are shared across slots.
class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir workDir;
    // Absolute paths of the two game folders under workDir, set once in initTestCase and compared
    // against the options dialog's path field.
    QString gameA, gameB;

private slots:
    // Qt Test calls init before every test function, so a warning that a test does not expect
    // fails that test.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    // Runs once before all tests. Making the temporary directory current puts Tomewick.ini and the
    // relative data/art path inside it.
    void initTestCase()
    {
        QVERIFY(workDir.isValid());
        QVERIFY(QDir::setCurrent(workDir.path()));
        gameA = workDir.path() + "/gameA";
        gameB = workDir.path() + "/gameB";
        // The mes files are given out of order and in mixed case; the list test expects A.mes
        // before b.mes in the MES group.
        makeGame(gameA,
            { "data/scr/one.scr", "data/mes/b.mes", "data/mes/A.mes", "data/rules/r.mes", "data/dlg/talk.dlg",
                "data/proto/p.pro" });
        makeGame(gameB, { "data/scr/two.scr" });
        // Created in the working directory, not in a game folder: the art tree test expects its
        // root named art, with critters as its only row.
        QVERIFY(QDir().mkpath("data/art/critters"));
        // The same key useAsBaseDir writes; every MainWindow built afterwards loads gameA until a
        // test changes it.
        QSettings(QStringLiteral("Tomewick.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Directories/BaseDir"), gameA);
    }

    void startsWithTheListsAndTabs()
    {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Tomewick"));
        auto* tabs = window.findChild<QTabWidget*>("tabWidget");
        // Five tabs in a fixed order, with Script shown first.
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->currentIndex(), 0);
        const QStringList titles = { "Script", "Mes", "Dialogue", "Art", "Proto" };
        const QStringList editors
            = { "ScriptWidget", "MesWidget", "DialogueEditWidgetClass", "ArtWidget", "ProtoWidget" };
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tabs->tabText(i), titles[i]);
            // Each page must hold a child with the editor's object name; QVERIFY2 prints that name
            // when the lookup fails.
            QVERIFY2(tabs->widget(i)->findChild<QWidget*>(editors[i]), qPrintable(editors[i]));
        }

        QCOMPARE(listed(window.findChild<QListWidget*>("listScripts")), QStringList { "one.scr" });
        QCOMPARE(listed(window.findChild<QListWidget*>("protoList")), QStringList { "p.pro" });
        auto* tree = window.findChild<QTreeWidget*>("treeMes");
        // All five groups are shown and expanded even when empty. SEMES has no files in gameA, and
        // OEMES is left unchecked.
        QCOMPARE(tree->topLevelItemCount(), 5);
        const QStringList groups = { "MES", "RULES", "SEMES", "OEMES", "DLG" };
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tree->topLevelItem(i)->text(0), groups[i]);
            QVERIFY(tree->topLevelItem(i)->isExpanded());
        }
        QCOMPARE(group(tree, 0), QStringList({ "A.mes", "b.mes" }));
        QCOMPARE(group(tree, 1), QStringList { "r.mes" });
        QVERIFY(group(tree, 2).isEmpty());
        QCOMPARE(group(tree, 4), QStringList { "talk.dlg" });
        // Nothing is selected at start, so no editor has a file open yet.
        QVERIFY(!tree->currentItem());
        QVERIFY(window.findChild<QListWidget*>("listScripts")->selectedItems().isEmpty());

        auto* exit = window.findChild<QAction*>("actionExit");
        // Exit is bound to Ctrl+X, and New starts disabled.
        QCOMPARE(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QVERIFY(!window.findChild<QAction*>("actionNew")->isEnabled());
    }

    // The images live in a static library that the linker drops unless the
    // application registers them; this test links as the executable does.
    void everyEmbeddedImageLoads()
    {
        // The window is built before the lookups, so the pixmaps load only after the application's
        // own setup code has run.
        MainWindow window;
        for (const char* path : { ":/window/vx-icon-96.png", ":/buttons/buttons/line_up.png",
                 ":/buttons/buttons/line_down.png", ":/buttons/buttons/line_delete.png" })
            QVERIFY2(!QPixmap(QString::fromLatin1(path)).isNull(), path);
    }

    void artTreeIsRootedBelowTheWorkingDirectory()
    {
        MainWindow window;
        auto* view = window.findChild<QTreeView*>("artTree");
        auto* model = view->model();
        // The model shows one column, names only, and its root index displays art.
        QCOMPARE(model->columnCount(view->rootIndex()), 1);
        QCOMPARE(model->data(view->rootIndex()).toString(), QStringLiteral("art"));
        // QTRY_COMPARE retries because QFileSystemModel fills its rows from a background thread,
        // not at once.
        QTRY_COMPARE(model->rowCount(view->rootIndex()), 1);
        QCOMPARE(model->data(model->index(0, 0, view->rootIndex())).toString(), QStringLiteral("critters"));
    }

    void typedPathAppliesAtOnceAndCancelKeepsIt()
    {
        MainWindow window;
        // Captured by reference so the lambda can compare the field with gameA and gameB.
        configure(window, [&](QDialog* options) {
            auto* edit = options->findChild<QLineEdit*>("baseDirLineEdit");
            QCOMPARE(edit->text(), gameA);
            // Emitting editingFinished stands in for the user leaving the field. A missing
            // directory is rejected, and the field goes back to the current path.
            edit->setText("no/such/dir");
            emit edit->editingFinished();
            QCOMPARE(edit->text(), gameA);
            // A valid relative path is accepted and shown as the absolute gameB path.
            edit->setText("gameB"); // relative to the working directory
            emit edit->editingFinished();
            QCOMPARE(edit->text(), gameB);
            // Cancel does not undo the change: the lists already show gameB, and the ini stores
            // it.
            clickButton(options, QDialogButtonBox::Cancel);
        });
        QCOMPARE(listed(window.findChild<QListWidget*>("listScripts")), QStringList { "two.scr" });
        // gameB has no message files, so the MES group is empty.
        QVERIFY(group(window.findChild<QTreeWidget*>("treeMes"), 0).isEmpty());
        QCOMPARE(
            QSettings("Tomewick.ini", QSettings::IniFormat).value("Directories/BaseDir").toString(), gameB);

        // Reopening without a change reloads nothing: a file added since stays unlisted.
        QVERIFY(testsupport::writeFile(gameB + "/data/scr/three.scr", QByteArray()));
        // three.scr was written after gameB loaded. OK without a change leaves only two.scr
        // listed, so nothing was reloaded.
        configure(window, [](QDialog* options) { clickButton(options, QDialogButtonBox::Ok); });
        QCOMPARE(listed(window.findChild<QListWidget*>("listScripts")), QStringList { "two.scr" });
        // Removed so that later windows on gameB list two.scr alone.
        QFile::remove(gameB + "/data/scr/three.scr");
    }

    void browseChangesTheDirectoryAndCancelledChooserDoesNot()
    {
        MainWindow window; // starts on gameB, stored by the previous test
        configure(window, [&](QDialog* options) {
            auto* edit = options->findChild<QLineEdit*>("baseDirLineEdit");
            auto* browse = options->findChild<QPushButton*>("baseDirBrowse");
            // An empty answer stands for a cancelled chooser, so the field keeps gameB.
            testsupport::answerFileDialog(QString());
            browse->click();
            QCOMPARE(edit->text(), gameB);
            testsupport::answerFileDialog(gameA);
            browse->click();
            QCOMPARE(edit->text(), gameA);
            clickButton(options, QDialogButtonBox::Cancel);
        });
        // Cancelling the dialog still leaves the browsed folder applied, so gameA's script is
        // listed.
        QCOMPARE(listed(window.findChild<QListWidget*>("listScripts")), QStringList { "one.scr" });
    }

    void checkBoxesAreNeverKept()
    {
        MainWindow window;
        // The second round fails if any box checked and accepted in the first round came back
        // checked.
        for (int round = 0; round < 2; ++round) {
            configure(window, [](QDialog* options) {
                const auto boxes = options->findChildren<QCheckBox*>();
                // Twelve boxes, four of them disabled. Only the enabled ones are checked before
                // OK.
                QCOMPARE(boxes.size(), 12);
                int disabled = 0;
                for (QCheckBox* box : boxes) {
                    QVERIFY(!box->isChecked());
                    disabled += box->isEnabled() ? 0 : 1;
                    if (box->isEnabled())
                        box->setChecked(true);
                }
                QCOMPARE(disabled, 4);
                clickButton(options, QDialogButtonBox::Ok);
            });
        }
    }

    void aboutShowsTheVersionAfterALanguageChange()
    {
        DialogAbout about;
        auto* version = about.findChild<QLabel*>("labelVersion");
        QCOMPARE(about.findChild<QLabel*>("label")->text(), QStringLiteral("Version: "));
        // The version reads 0.8 before and after a LanguageChange event, the event Qt widgets
        // handle by retranslating their texts.
        QCOMPARE(version->text(), QStringLiteral("0.8"));
        QEvent languageChange(QEvent::LanguageChange);
        QApplication::sendEvent(&about, &languageChange);
        QCOMPARE(version->text(), QStringLiteral("0.8"));
        QVERIFY(
            about.findChild<QWidget*>("textBrowser")->property("plainText").toString().contains("Tomewick"));
    }

    void aboutOpensFromTheMenuAndCloses()
    {
        MainWindow window;
        // Escape closes the dialog. The pending count of zero afterwards shows the About dialog
        // really opened.
        testsupport::answerNextModal([](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("About"));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        window.findChild<QAction*>("actionAbout")->trigger();
        QCOMPARE(testsupport::pendingAnswers(), 0);
    }

    void choosingAFileOpensItInItsEditor()
    {
        // gameC gets its own layout. The ini is set directly, so the window built below loads it.
        const QString game = workDir.path() + "/gameC";
        makeGame(game, { "data/scr/00012talk.scr", "data/rules/r.mes", "data/dlg/old.dlg" });
        // A header and no lines.
        QVERIFY(testsupport::writeFile(game + "/data/scr/00012talk.scr", QByteArray(64, '\0')));
        // Two CRLF-terminated entries. The table shows two rows of three columns, and row 1 column
        // 1 holds the second entry's text.
        QVERIFY(testsupport::writeFile(game + "/data/rules/r.mes", "{10}{Hello}\r\n{20}{World}\r\n"));
        QVERIFY(testsupport::writeFile(game + "/data/dlg/old.dlg", "{1}{Hi}{}{}{}{}{}\r\n"));
        QSettings(QStringLiteral("Tomewick.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Directories/BaseDir"), game);

        MainWindow window;
        auto* header = window.findChild<QLabel*>("labelHeader");
        QCOMPARE(header->text(), QStringLiteral("No script"));
        window.findChild<QListWidget*>("listScripts")->setCurrentRow(0);
        // For the script file 00012talk.scr, the header label shows 12.
        QCOMPARE(header->text(), QStringLiteral("12"));

        auto* tree = window.findChild<QTreeWidget*>("treeMes");
        auto* table = window.findChild<QWidget*>("tabMes")->findChild<QTableWidget*>("table");
        // Group index 1 is RULES.
        tree->setCurrentItem(tree->topLevelItem(1)); // a group item opens nothing
        QCOMPARE(table->rowCount(), 0);
        tree->setCurrentItem(tree->topLevelItem(1)->child(0));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("World"));
        // Group index 4 is DLG, holding old.dlg.
        tree->setCurrentItem(tree->topLevelItem(4)->child(0)); // old-style dialogue table
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->columnCount(), 8); // number, six items, comment
    }

    void selectingAPrototypeOpensIt()
    {
        const QString game = workDir.path() + "/gameD";
        QVERIFY(QDir().mkpath(game + "/data/proto"));
        // Copied as wall.pro, a name with no number, yet the label shows 1020, so the index does
        // not come from this file name.
        QVERIFY(
            QFile::copy(TOMEWICK_SAMPLE_DIR "/data/proto/001020 - Wall.pro", game + "/data/proto/wall.pro"));
        QSettings(QStringLiteral("Tomewick.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Directories/BaseDir"), game);

        MainWindow window;
        auto* type = window.findChild<QLabel*>("labelItemType");
        // Compared with the text before selection, because the exact type string is not asserted.
        const QString before = type->text();
        window.findChild<QListWidget*>("protoList")->setCurrentRow(0);
        QVERIFY(type->text() != before);
        QCOMPARE(window.findChild<QLabel*>("labelIndex")->text(), QStringLiteral("1020"));
    }

    void activatingASpriteOpensIt()
    {
        // Relative to the working directory, where the art tree is rooted.
        QVERIFY(QDir().mkpath("data/art/items"));
        const QString sample = TOMEWICK_SAMPLE_DIR "/data/art/items/coin.art";
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        for (const char* name : { "items/Coin.ART", "items/coin.art.bak" }) {
            QFile::remove(QStringLiteral("data/art/") + name);
            QVERIFY(QFile::copy(sample, QStringLiteral("data/art/") + name));
        }

        MainWindow window;
        auto* view = window.findChild<QTreeView*>("artTree");
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        auto* palettes = window.findChild<QListWidget*>("listPalettes");
        const auto activate = [&](const QString& name) {
            // QFileSystemModel looks files up by absolute path.
            const QModelIndex index = model->index(QDir::currentPath() + "/data/art/items/" + name);
            QVERIFY(index.isValid());
            emit view->activated(index);
        };
        // The .bak name is not taken as a sprite, while the upper-case Coin.ART is, and it loads
        // one palette.
        activate("coin.art.bak"); // not a sprite by its name
        QCOMPARE(palettes->count(), 0);
        activate("Coin.ART");
        QCOMPARE(palettes->count(), 1);
    }

    // A choice in a list or tree that would replace unsaved edits asks first:
    // No keeps the file, its edits and the selection, Yes opens the choice.
    void scriptListAsksBeforeLosingEdits()
    {
        // makeSampleGame also stores the folder as the base directory. Its scripts 00001 and 00002
        // show as headers 1 and 2.
        makeSampleGame(workDir.path() + "/gameScripts");
        MainWindow window;
        auto* list = window.findChild<QListWidget*>("listScripts");
        auto* editor = window.findChild<ScriptWidget*>();
        auto* header = window.findChild<QLabel*>("labelHeader");
        list->setCurrentRow(0);
        QCOMPARE(header->text(), QStringLiteral("1"));
        // Typing one character into the description marks the script editor as modified.
        QTest::keyClicks(window.findChild<QLineEdit*>("editDesc"), "!");
        QVERIFY(editor->isModified());

        answerDiscardQuestion(QMessageBox::No, [&] { list->setCurrentRow(1); });
        QCOMPARE(header->text(), QStringLiteral("1"));
        QVERIFY(editor->isModified());
        // No also puts the list back: row 0 is current and the only item selected.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->selectedItems().value(0), list->item(0));

        answerDiscardQuestion(QMessageBox::Yes, [&] { list->setCurrentRow(1); });
        QCOMPARE(header->text(), QStringLiteral("2"));
        QVERIFY(!editor->isModified());
    }

    void messageTreeAsksBeforeLosingEdits()
    {
        makeSampleGame(workDir.path() + "/gameMessages");
        MainWindow window;
        auto* tree = window.findChild<QTreeWidget*>("treeMes");
        auto* editor = window.findChild<MesWidget*>();
        auto* table = editor->findChild<QTableWidget*>("table");
        QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
        // The first file of the MES group.
        tree->setCurrentItem(first);
        const int rows = table->rowCount();
        // Editing a cell directly marks the editor as modified.
        table->item(0, 1)->setText("changed");
        QVERIFY(editor->isModified());

        answerDiscardQuestion(
            QMessageBox::No, [&] { tree->setCurrentItem(tree->topLevelItem(0)->child(1)); });
        QCOMPARE(tree->currentItem(), first);
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("changed"));
        QVERIFY(editor->isModified());

        answerDiscardQuestion(
            QMessageBox::Yes, [&] { tree->setCurrentItem(tree->topLevelItem(0)->child(1)); });
        // Yes loads the other file, so the edited text is gone and the editor reads as unmodified.
        QVERIFY(table->item(0, 1)->text() != QStringLiteral("changed"));
        QVERIFY(!editor->isModified());
    }

    void prototypeListAsksBeforeLosingEdits()
    {
        makeSampleGame(workDir.path() + "/gamePrototypes");
        MainWindow window;
        auto* list = window.findChild<QListWidget*>("protoList");
        auto* editor = window.findChild<ProtoWidget*>();
        auto* index = window.findChild<QLabel*>("labelIndex");
        list->setCurrentRow(0);
        // The sample prototypes 006101 and 008040 show as indexes 6101 and 8040.
        QCOMPARE(index->text(), QStringLiteral("6101"));
        auto* worth = window.findChild<QSpinBox*>("movableWorth");
        // Raising the worth by one marks the prototype as modified.
        worth->setValue(worth->value() + 1);
        QVERIFY(editor->isModified());

        answerDiscardQuestion(QMessageBox::No, [&] { list->setCurrentRow(1); });
        QCOMPARE(index->text(), QStringLiteral("6101"));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(editor->isModified());

        answerDiscardQuestion(QMessageBox::Yes, [&] { list->setCurrentRow(1); });
        QCOMPARE(index->text(), QStringLiteral("8040"));
        QVERIFY(!editor->isModified());
    }

    // Closing asks once, naming every tab with edits; No keeps the window.
    void closingAsksOnceNamingTheTabsWithEdits()
    {
        makeSampleGame(workDir.path() + "/gameClosing");
        MainWindow window;
        // Shown and exposed, so that isVisible can tell whether closing went through.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QListWidget*>("listScripts")->setCurrentRow(0);
        QTest::keyClicks(window.findChild<QLineEdit*>("editDesc"), "!");
        auto* tree = window.findChild<QTreeWidget*>("treeMes");
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        window.findChild<MesWidget*>()->findChild<QTableWidget*>("table")->item(0, 1)->setText("changed");

        testsupport::answerMessageBox(QMessageBox::No);
        // Exit raises a single question that names both tabs with edits, in tab order.
        window.findChild<QAction*>("actionExit")->trigger();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(testsupport::lastMessageBoxText(),
            QStringLiteral("Unsaved changes in: Script, Mes. Really quit and lose them?"));
        QVERIFY(window.isVisible());

        testsupport::answerMessageBox(QMessageBox::Yes);
        // close() returns true when the close is accepted.
        QVERIFY(window.close());
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QVERIFY(!window.isVisible());
    }

    // What a tab says of the file it opened shows in the status bar while
    // that tab is the current one.
    void tabNoticeShowsWhileItsTabIsCurrent()
    {
        // Outside any game folder. The dialogue editor loads it directly through loadFile.
        const QString path = workDir.filePath("kept.dlg");
        QVERIFY(testsupport::writeFile(path, "{1}{Hello.}{}{}{}{}{fo x}\r\n{2}{Bye.}{}{}{}{}{}\r\n"));
        MainWindow window;
        auto* tabs = window.findChild<QTabWidget*>("tabWidget");
        auto* status = window.findChild<QStatusBar*>("statusBar");
        tabs->setCurrentIndex(2);
        window.findChild<DialogueEditWidget*>()->loadFile(path);
        const QString notice = status->currentMessage();
        QVERIFY2(notice.startsWith("1 field kept as written; first: line 1: "), qPrintable(notice));
        // The notice belongs to its tab: it clears on the Script tab and returns when Dialogue is
        // current again.
        tabs->setCurrentIndex(0);
        QVERIFY(status->currentMessage().isEmpty());
        tabs->setCurrentIndex(2);
        QCOMPARE(status->currentMessage(), notice);

        // The Mes tab's own notice, on a message file with an entry it keeps as written.
        const QString messages = workDir.filePath("kept.mes");
        QVERIFY(testsupport::writeFile(messages, "{1}{Hello}\r\n{x}{broken}\r\n"));
        tabs->setCurrentIndex(1);
        window.findChild<MesWidget*>()->loadMes(messages);
        QVERIFY2(status->currentMessage().startsWith("1 entry kept as written: line 2: "),
            qPrintable(status->currentMessage()));
        // The Mes tab's notice did not replace the Dialogue tab's.
        tabs->setCurrentIndex(2);
        QCOMPARE(status->currentMessage(), notice);
    }

    void exitClosesWithoutAQuestion()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Queues an answer that would close any modal opened by Exit.
        testsupport::answerNextModal([](QWidget* modal) { modal->close(); }, 300);
        window.findChild<QAction*>("actionExit")->trigger();
        QVERIFY(!window.isVisible());
        QTest::qWait(350);
        // After waiting 350 ms, longer than the 300 passed to answerNextModal, the answer is still
        // queued, so Exit opened no modal at all.
        QCOMPARE(testsupport::pendingAnswers(), 1); // nothing asked
    }
};

// QTEST_MAIN provides main with an application object. The moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
