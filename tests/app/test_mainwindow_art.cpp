#include "EditorTab.h"
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "ScrolledForms.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeControls.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// The Art tab as the art tree opens its files.
class TestMainWindowArt : public QObject {
    Q_OBJECT

    QTemporaryDir workDir;

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void initTestCase()
    {
        QVERIFY(workDir.isValid());
        QVERIFY(QDir::setCurrent(workDir.path()));
        QVERIFY(QDir().mkpath("data/art/items"));
        const QByteArray beetle = testsupport::readFile(TOMEWICK_SAMPLE_DIR "/data/art/critters/beetle.art");
        QVERIFY(testsupport::writeFile("data/art/items/beetle.art", beetle));
        QVERIFY(testsupport::writeFile("data/art/items/broken.art", beetle.left(5000)));
        QVERIFY(QFile::copy(TOMEWICK_SAMPLE_DIR "/data/art/items/coin.art", "data/art/items/coin.art"));
    }

    // Activating another sprite while the tab holds edits asks first: No
    // keeps the sprite, its edits and the tree's current file; Yes opens it.
    void anotherSpriteAsksBeforeLosingEdits()
    {
        MainWindow window;
        auto* view = window.findChild<QTreeView*>("artTree");
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        auto* palettes = window.findChild<QListWidget*>("listPalettes");
        const auto indexOf = [&](const QString& name) {
            return model->index(QDir::currentPath() + "/data/art/items/" + name);
        };
        const auto activate = [&](const QString& name) {
            view->setCurrentIndex(indexOf(name));
            emit view->activated(indexOf(name));
        };
        activate("beetle.art");
        window.findChild<QPushButton*>("paletteButtonNew")->click();
        QCOMPARE(palettes->count(), 3);

        testsupport::answerMessageBox(QMessageBox::No);
        activate("coin.art");
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(testsupport::lastMessageBoxText(),
            QStringLiteral("You have unsaved changes. Really load a new file?"));
        QCOMPARE(palettes->count(), 3);
        QCOMPARE(view->currentIndex(), indexOf("beetle.art"));

        testsupport::answerMessageBox(QMessageBox::Yes);
        activate("coin.art");
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(palettes->count(), 1);
    }

    // A truncated sprite activated in the tree gets one box naming it and its
    // first problem, and the tab no longer shows the sprite opened before.
    void truncatedSpriteIsReportedAndClearsTab()
    {
        MainWindow window;
        auto* view = window.findChild<QTreeView*>("artTree");
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        auto* palettes = window.findChild<QListWidget*>("listPalettes");
        // Other tabs have a Save button of that name too.
        auto* save = window.findChild<QWidget*>("ArtWidget")->findChild<QPushButton*>("buttonSave");
        const auto activate = [&](const QString& name) {
            const QModelIndex index = model->index(QDir::currentPath() + "/data/art/items/" + name);
            QVERIFY(index.isValid());
            emit view->activated(index);
        };
        activate("beetle.art");
        QCOMPARE(palettes->count(), 2);
        QVERIFY(save->isEnabled());

        QString printed;
        {
            testsupport::StdoutCapture out;
            testsupport::answerMessageBox(QMessageBox::Ok);
            activate("broken.art");
            printed = out.text();
        }
        QCOMPARE(testsupport::pendingAnswers(), 0);
        const QRegularExpression expected("^Cannot open the sprite ("
            + QRegularExpression::escape(QDir::currentPath() + "/data/art/items/broken.art")
            + ")\\.\\nCannot load \\1: the pixels of image [0-9]+, frame [0-9]+ at byte [0-9]+: [0-9]+ bytes "
              "wanted, [0-9]+ left\\.$");
        QVERIFY2(expected.match(testsupport::lastMessageBoxText()).hasMatch(),
            qPrintable(testsupport::lastMessageBoxText()));
        QCOMPARE(printed, testsupport::lastMessageBoxText().section('\n', 1) + "\n");
        QCOMPARE(palettes->count(), 0);
        QVERIFY(!save->isEnabled());
    }

    void clickOutsideAFieldTakesItsFocus_data()
    {
        QTest::addColumn<bool>("wheeled"); // the tab scrolled by the wheel, else by the scroll bar
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("keysReachTheField");

        QTest::newRow("dragged away, a click on the label of an offset") << false << "label" << false;
        QTest::newRow("dragged away, a click on the status bar") << false << "status bar" << false;
        QTest::newRow("wheeled away, a click on the label of an offset") << true << "label" << false;
        QTest::newRow("wheeled away, a click on the status bar") << true << "status bar" << false;
        QTest::newRow("wheeled away, a click on the tab's own tab") << true << "tab" << false;
        QTest::newRow("dragged away, nothing more") << false << "" << true;
        QTest::newRow("wheeled away, nothing more") << true << "" << true;
    }

    // In the smallest window the Art tab scrolls sideways. The user scrolls
    // to the frame's last offset, clicks into it, scrolls back to the start
    // and goes on with the keys: a click that is not on a field takes the
    // focus from the offset, so that Down and Page Down edit nothing.
    // Without such a click the offset keeps the focus, and the keys reach it
    // in view.
    void clickOutsideAFieldTakesItsFocus()
    {
        QFETCH(bool, wheeled);
        QFETCH(QString, then);
        QFETCH(bool, keysReachTheField);

        MainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* tabs = window.findChild<QTabWidget*>("tabWidget");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == "Art")
                tabs->setCurrentIndex(i);
        auto* art = window.findChild<EditorTab*>("ArtWidget");
        // The scroll area the whole tab lies in.
        auto* area = qobject_cast<QScrollArea*>(art->parentWidget()->parentWidget());
        QVERIFY(area && area->isVisible());
        auto* view = window.findChild<QTreeView*>("artTree");
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        emit view->activated(model->index(QDir::currentPath() + "/data/art/items/beetle.art"));
        window.resize(window.minimumSizeHint());
        QVERIFY(testsupport::settleLayouts(window));
        QScrollBar* scroll = area->horizontalScrollBar();
        QVERIFY(scroll->maximum() > 0);

        scroll->setValue(scroll->maximum());
        auto* field = art->findChild<QSpinBox*>("spinDY");
        QVERIFY(testsupport::wholeInView(*area, field));
        const int before = field->value();
        testsupport::clickAt(field, field->rect().center());
        QCOMPARE(QApplication::focusWidget(), field);
        testsupport::scrollOutOfView(*area, scroll, -1, wheeled, field);
        QVERIFY(!testsupport::wholeInView(*area, field));

        if (then == "label") {
            auto* label = art->findChild<QLabel*>("label_2"); // "Left"
            QVERIFY(testsupport::wholeInView(*area, label));
            testsupport::clickAt(label, label->rect().center());
        } else if (then == "status bar") {
            auto* bar = window.findChild<QStatusBar*>("statusBar");
            testsupport::clickAt(bar, bar->rect().center());
        } else if (then == "tab") {
            testsupport::clickAt(tabs->tabBar(), tabs->tabBar()->tabRect(tabs->currentIndex()).center());
        }

        testsupport::pressKey(&window, Qt::Key_Down);
        testsupport::pressKey(&window, Qt::Key_PageDown);
        QCOMPARE(field->value(), keysReachTheField ? before - 11 : before);
        QCOMPARE(art->isModified(), keysReachTheField);
        if (keysReachTheField)
            QVERIFY(testsupport::wholeInView(*area, field));
    }
};

QTEST_MAIN(TestMainWindowArt)
#include "test_mainwindow_art.moc"
