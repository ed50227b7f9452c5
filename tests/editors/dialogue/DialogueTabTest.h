#pragma once

#include "DialogueEditWidget.h"
#include "DlgNpcLineEditWidget.h"
#include "DlgPcLineEditWidget.h"
#include "ModalAnswer.h"
#include "SaveQuestionTexts.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WidgetLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using testsupport::messageBoxesDuring;

// A shown Dialogue tab in a temporary folder, driven as the user drives it:
// files chosen through its own chooser, lines opened by clicks in the trees.
class DialogueTabTest : public QObject {
protected:
    void startTab()
    {
        testsupport::failOnUnexpectedWarnings();
        dir = std::make_unique<QTemporaryDir>();
        tab = std::make_unique<DialogueEditWidget>();
        tab->resize(1000, 700);
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    }

    void stopTab()
    {
        tab.reset();
        dir.reset();
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir->filePath(name);
        if (!testsupport::writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    void open(const QString& path)
    {
        testsupport::answerFileDialog(path);
        QTest::mouseClick(button("buttonOpenFile"), Qt::LeftButton);
    }

    void saveAs(const QString& path)
    {
        testsupport::answerFileDialog(path);
        QTest::mouseClick(button("buttonSaveAs"), Qt::LeftButton);
    }

    void click(QTreeWidget* tree, QTreeWidgetItem* item, int column = 0)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellCentre(tree, item, column));
    }

    // As the user does it: a double click comes after a single click.
    void doubleClick(QTreeWidget* tree, QTreeWidgetItem* item, int column)
    {
        const QPoint at = cellCentre(tree, item, column);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // Opens the line of this number from the PC tree or, after switching to
    // it, the NPC tree.
    void openLine(const char* treeName, int number)
    {
        if (QByteArray(treeName) == "treeNPC")
            testsupport::child<QRadioButton>(*tab, "radioNPC")->click();
        QTreeWidget* lines = tree(treeName);
        const QList<QTreeWidgetItem*> found = lines->findItems(QString::number(number), Qt::MatchExactly, 0);
        QVERIFY(!found.isEmpty());
        lines->scrollToItem(found[0]);
        doubleClick(lines, found[0], 0);
        // The editor shown takes its place in the window before the user
        // can click in it.
        QCoreApplication::processEvents();
    }

    DlgPcLineEditWidget* pcEditor() const { return tab->findChild<DlgPcLineEditWidget*>(); }
    DlgNpcLineEditWidget* npcEditor() const { return tab->findChild<DlgNpcLineEditWidget*>(); }
    QTreeWidget* tree(const char* name) const { return testsupport::child<QTreeWidget>(*tab, name); }
    QPushButton* button(const char* name) const { return testsupport::child<QPushButton>(*tab, name); }
    QString currentFileName() const
    {
        return testsupport::child<QLabel>(*tab, "label_currentFileName")->text();
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<DialogueEditWidget> tab;

private:
    // The middle of the item's cell in column: clear of the branch indicator,
    // whose clicks only expand or collapse the item.
    static QPoint cellCentre(const QTreeWidget* tree, QTreeWidgetItem* item, int column)
    {
        const QRect row = tree->visualItemRect(item);
        const QHeaderView* header = tree->header();
        return { header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            row.center().y() };
    }
};
