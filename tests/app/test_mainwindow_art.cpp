#include "MainWindow.h"
#include "ModalAnswer.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QDir>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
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
};

QTEST_MAIN(TestMainWindowArt)
#include "test_mainwindow_art.moc"
