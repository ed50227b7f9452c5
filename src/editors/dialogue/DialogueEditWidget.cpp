#include "DialogueEditWidget.h"

#include "DlgNpcLineEditWidget.h"
#include "DlgPcLineEditWidget.h"
#include "WheelGuard.h"
#include "YesNoDlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QtDebug>

#include <algorithm>

using arcanum::DialogueFileNew;

namespace {

QString fileFilter()
{
    return DialogueEditWidget::tr("Arcanum Dialogue files (*.dlg);;All files (*.*)");
}

// Replaces the editor's line in lines by its working copy, keeps the list in
// line-number order and shows the copy as the line the file now holds.
template <class Editor, class LinePtr> void putBack(Editor* editor, QList<LinePtr>& lines)
{
    using Line = typename LinePtr::Type;
    if (!lines.removeOne(editor->getOriginalLine())) {
        qWarning("The edited line is not a line of the open file");
        return;
    }
    const LinePtr edited(new Line(*editor->getLine()));
    lines.append(edited);
    std::stable_sort(lines.begin(), lines.end(),
        [](const LinePtr& a, const LinePtr& b) { return DialogueFileNew::lessThan<Line>(a, b); });
    editor->fillWithData(edited);
}

// Opens line in editor, which takes the other editor's place.
template <class Editor, class LinePtr> bool showLine(Editor* editor, QWidget* other, const LinePtr& line)
{
    if (!line)
        return false;
    editor->fillWithData(line);
    editor->show();
    other->hide();
    return true;
}

} // namespace

DialogueEditWidget::DialogueEditWidget(QWidget* parent)
    : QWidget(parent)
{
    installWheelGuard();
    ui.setupUi(this);
    pcLineEdit = new DlgPcLineEditWidget;
    npcLineEdit = new DlgNpcLineEditWidget;
    ui.treeNPC->hide();
    ui.lineEditArea->addWidget(pcLineEdit);
    ui.lineEditArea->addWidget(npcLineEdit);
    connect(ui.radioNPC, &QRadioButton::toggled, ui.treeNPC, &QWidget::setVisible);
    connect(ui.radioPC, &QRadioButton::toggled, ui.treePC, &QWidget::setVisible);
    connect(this, &DialogueEditWidget::pcListChanged, this, &DialogueEditWidget::rebuildPCList);
    connect(this, &DialogueEditWidget::npcListChanged, this, &DialogueEditWidget::rebuildNPCList);
    connect(pcLineEdit, &DlgPcLineEditWidget::wasModifiedSignal, this, &DialogueEditWidget::setModifiedState);
    connect(
        npcLineEdit, &DlgNpcLineEditWidget::wasModifiedSignal, this, &DialogueEditWidget::setModifiedState);
    pcLineEdit->hide();
    npcLineEdit->hide();
}

DialogueEditWidget::~DialogueEditWidget() = default;

void DialogueEditWidget::on_buttonOpenFile_clicked()
{
    qDebug("button_open");
    const QString name = QFileDialog::getOpenFileName(nullptr, tr("Open dialogue file"), ".", fileFilter());
    if (name.isEmpty())
        return;
    loadFile(name);
}

void DialogueEditWidget::loadFile(const QString& path)
{
    if (path.isEmpty())
        qDebug("path.isNull() || path.isEmpty()");
    if (modified && !yesNoDlg(tr("Load new file?"), tr("You have unsaved changes. Really load a new file?")))
        return;
    dlgfile = std::make_unique<DialogueFileNew>(new QFile(path));
    modified = false;
    ui.label_currentFileName->setText(QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1));
    if (dlgfile->load()) {
        rebuildContents();
        ui.buttonSaveAs->setEnabled(true);
        return;
    }
    QMessageBox::warning(this, tr("Error loading file"), tr("Could not load %1.").arg(path), QMessageBox::Ok);
    ui.treeNPC->clear();
    ui.treePC->clear();
    pcLineEdit->setEnabled(false);
    npcLineEdit->setEnabled(false);
    ui.buttonSaveAs->setEnabled(false);
}

void DialogueEditWidget::rebuildContents()
{
    ui.treeNPC->clear();
    ui.treePC->clear();
    fillTrees();
    // A shown editor keeps its last line, disabled, until a line is opened.
    pcLineEdit->setEnabled(false);
    npcLineEdit->setEnabled(false);
}

void DialogueEditWidget::fillTrees()
{
    if (!dlgfile) {
        qWarning("dlgfile == NULL");
        return;
    }
    rebuildNPCList();
    rebuildPCList();
}

void DialogueEditWidget::rebuildPCList()
{
    ui.treePC->clear();
    if (!dlgfile)
        return;
    for (const DialogueFileNew::PCLinePtr& line : std::as_const(dlgfile->pcLines))
        new QTreeWidgetItem(ui.treePC, { QString::number(line->number), QString::number(line->response) });
}

// Under each NPC line, the PC lines numbered between it and the next NPC
// line of the list: the player's answers to it.
void DialogueEditWidget::rebuildNPCList()
{
    ui.treeNPC->clear();
    if (!dlgfile)
        return;
    const QList<DialogueFileNew::NPCLinePtr>& npcLines = dlgfile->npcLines;
    for (qsizetype i = 0; i < npcLines.size(); ++i) {
        const int number = npcLines[i]->number;
        auto* item = new QTreeWidgetItem(ui.treeNPC, { QString::number(number), QString() });
        const int next = i + 1 < npcLines.size() ? npcLines[i + 1]->number : -1;
        if (next == -1) {
            qDebug("No next line number");
            continue;
        }
        for (const DialogueFileNew::PCLinePtr& pcLine : std::as_const(dlgfile->pcLines)) {
            if (pcLine->number > number && pcLine->number < next)
                new QTreeWidgetItem(item, { tr("PC response line:"), QString::number(pcLine->number) });
        }
    }
}

void DialogueEditWidget::on_buttonSaveAs_clicked()
{
    const QString name = QFileDialog::getSaveFileName(nullptr, tr("Save file"), ".", fileFilter());
    if (name.isEmpty())
        return;
    saveFile(name);
    // Read back what was written; after a failed save the unsaved changes
    // are still there and loadFile asks before dropping them.
    loadFile(name);
}

bool DialogueEditWidget::saveFile(const QString& path)
{
    if (!dlgfile)
        return false;
    QFile target(path);
    const bool saved = dlgfile->save(&target);
    if (saved && !hasEditNotPutIn())
        modified = false;
    return saved;
}

bool DialogueEditWidget::hasEditNotPutIn() const
{
    return (!pcLineEdit->isHidden() && pcLineEdit->isModified())
        || (!npcLineEdit->isHidden() && npcLineEdit->isModified());
}

void DialogueEditWidget::on_treeNPC_itemClicked(QTreeWidgetItem*, int)
{
    saveLineEditChangesToMem();
}

void DialogueEditWidget::on_treePC_itemClicked(QTreeWidgetItem*, int)
{
    saveLineEditChangesToMem();
}

void DialogueEditWidget::saveLineEditChangesToMem()
{
    if (!modified || !dlgfile)
        return;
    // The tab may sit on a tab page that is not shown: what counts is which
    // editor the tab shows, not whether the window shows it.
    if (!pcLineEdit->isHidden()) {
        if (pcLineEdit->isModified()) {
            putBack(pcLineEdit, dlgfile->pcLines);
            emit pcListChanged();
        }
        return;
    }
    if (!npcLineEdit->isHidden() && npcLineEdit->isModified()) {
        putBack(npcLineEdit, dlgfile->npcLines);
        emit npcListChanged();
    }
}

// Every line is looked at, as the file's own PC line lookup does: a file
// whose lines are out of order keeps that order until a line is edited.
DialogueFileNew::NPCLinePtr DialogueEditWidget::findNpcLine(int number) const
{
    if (!dlgfile)
        return {};
    for (const DialogueFileNew::NPCLinePtr& line : dlgfile->npcLines) {
        if (line->number == number)
            return line;
    }
    return {};
}

bool DialogueEditWidget::showPcLine(int number)
{
    return showLine(
        pcLineEdit, npcLineEdit, dlgfile ? dlgfile->getPCLine(number) : DialogueFileNew::PCLinePtr());
}

bool DialogueEditWidget::showNpcLine(int number)
{
    return showLine(npcLineEdit, pcLineEdit, findNpcLine(number));
}

void DialogueEditWidget::on_treeNPC_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    const bool npcItem = item->text(1).trimmed().isEmpty();
    if (column == 0) {
        if (!npcItem) {
            qDebug("DialogueEditWidget::on_treeNPC_itemDoubleClicked(): col 1 text not empty -> isn't top "
                   "level item");
            return;
        }
        const int number = item->text(0).toInt();
        if (showNpcLine(number))
            qDebug("treeNPC col %d line %d", column, number);
        else
            qWarning("DialogueEditWidget::on_treeNPC_itemDoubleClicked(): no npc line with index %d found",
                number);
    } else if (column == 1) {
        if (npcItem) {
            qDebug("DialogueEditWidget::on_treeNPC_itemDoubleClicked(): col 1 text empty -> top level item");
            return;
        }
        const int number = item->text(1).toInt();
        if (showPcLine(number))
            qDebug(
                "DialogueEditWidget::on_treeNPC_itemDoubleClicked(): treeNPC col %d line %d", column, number);
        else
            qWarning(
                "DialogueEditWidget::on_treeNPC_itemDoubleClicked(): no pc line with index %d found", number);
    }
}

void DialogueEditWidget::on_treePC_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    if (column != 0 && column != 1)
        return;
    const int number = item->text(column).toInt();
    const bool shown = column == 0 ? showPcLine(number) : showNpcLine(number);
    if (shown)
        qDebug("DialogueEditWidget::on_treePC_itemDoubleClicked(): treePC col %d line %d", column, number);
    else if (column == 0)
        qWarning("DialogueEditWidget::on_treePC_itemDoubleClicked(): no pc line with index %d found", number);
    else
        qWarning(
            "DialogueEditWidget::on_treePC_itemDoubleClicked(): no npc line with index %d found", number);
}

void DialogueEditWidget::setModifiedState()
{
    modified = true;
}
