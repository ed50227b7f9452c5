#include "DialogueEditWidget.h"

#include "DialogueTreeItems.h"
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
using dialogue_tree::LineItem;
using dialogue_tree::ResponseItem;

namespace {

QString fileFilter()
{
    return DialogueEditWidget::tr("Arcanum Dialogue files (*.dlg);;All files (*.*)");
}

QString countOf(qsizetype count, const char* one, const char* many)
{
    return count == 1 ? DialogueEditWidget::tr(one) : DialogueEditWidget::tr(many).arg(count);
}

// What a load kept as written or left out, with the first place.
QString describeReport(const DialogueFileNew::ReadReport& report)
{
    QStringList parts;
    if (report.entriesLeftOut > 0)
        parts << countOf(report.entriesLeftOut,
            QT_TRANSLATE_NOOP("DialogueEditWidget", "1 entry could not be read and is left out"),
            QT_TRANSLATE_NOOP("DialogueEditWidget", "%1 entries could not be read and are left out"));
    QStringList kept;
    if (report.linesKeptAsRead > 0)
        kept << countOf(report.linesKeptAsRead, QT_TRANSLATE_NOOP("DialogueEditWidget", "1 line"),
            QT_TRANSLATE_NOOP("DialogueEditWidget", "%1 lines"));
    if (report.fieldsKeptAsRead > 0)
        kept << countOf(report.fieldsKeptAsRead, QT_TRANSLATE_NOOP("DialogueEditWidget", "1 field"),
            QT_TRANSLATE_NOOP("DialogueEditWidget", "%1 fields"));
    if (!kept.isEmpty())
        parts << DialogueEditWidget::tr("%1 kept as written").arg(kept.join(DialogueEditWidget::tr(" and ")));
    if (parts.isEmpty())
        return QString();
    return DialogueEditWidget::tr("%1; first: %2").arg(parts.join(QLatin1String(", ")), report.firstProblem);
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
    : EditorTab(parent)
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
    if (isModified()
        && !yesNoDlg(tr("Load new file?"), tr("You have unsaved changes. Really load a new file?")))
        return;
    auto loaded = std::make_unique<DialogueFileNew>(new QFile(path));
    const bool read = loaded->load();
    const DialogueFileNew::ReadReport& report = loaded->readReport();
    if (!read || report.noLineFound) {
        clearTab();
        setNotice(QString());
        QMessageBox::warning(this, tr("Error loading file"),
            tr("Could not load %1.\n%2").arg(path, read ? report.firstProblem : report.refusal),
            QMessageBox::Ok);
        return;
    }
    dlgfile = std::move(loaded);
    setModified(false);
    ui.label_currentFileName->setText(QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1));
    rebuildContents();
    setNotice(describeReport(report));
}

void DialogueEditWidget::clearTab()
{
    dlgfile.reset();
    setModified(false);
    ui.label_currentFileName->setText(tr("None"));
    ui.treeNPC->clear();
    ui.treePC->clear();
    // The editors would still show a line of the file before.
    pcLineEdit->setEnabled(false);
    npcLineEdit->setEnabled(false);
    pcLineEdit->hide();
    npcLineEdit->hide();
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
    QList<QTreeWidgetItem*> items;
    items.reserve(dlgfile->pcLines.size());
    for (const DialogueFileNew::PCLinePtr& line : std::as_const(dlgfile->pcLines))
        items.append(new LineItem(line->number, line->response));
    ui.treePC->addTopLevelItems(items);
}

// Under each NPC line, the PC lines numbered between it and the next NPC
// line of the list: the player's answers to it.
void DialogueEditWidget::rebuildNPCList()
{
    ui.treeNPC->clear();
    if (!dlgfile)
        return;
    const QList<DialogueFileNew::NPCLinePtr>& npcLines = dlgfile->npcLines;
    const DialogueFileNew::ResponseLines responses = dlgfile->responseLines();
    const QString responseLabel = tr("PC response line:");
    QList<QTreeWidgetItem*> items;
    items.reserve(npcLines.size());
    for (qsizetype i = 0; i < npcLines.size(); ++i) {
        auto* item = new LineItem(npcLines[i]->number);
        if (i + 1 == npcLines.size() || npcLines[i + 1]->number == -1)
            qDebug("No next line number");
        for (qsizetype k = responses.offsets[size_t(i)]; k < responses.offsets[size_t(i) + 1]; ++k)
            new ResponseItem(item, responseLabel, responses.numbers[size_t(k)]);
        items.append(item);
    }
    ui.treeNPC->addTopLevelItems(items);
}

void DialogueEditWidget::on_buttonSaveAs_clicked()
{
    const QString name = QFileDialog::getSaveFileName(nullptr, tr("Save file"), ".", fileFilter());
    if (name.isEmpty())
        return;
    // Read back what was written; a failed save keeps the edits on screen.
    if (saveFile(name))
        loadFile(name);
}

bool DialogueEditWidget::saveFile(const QString& path)
{
    if (!dlgfile)
        return false;
    // Every edit on screen goes into the file, as a click in a tree puts it.
    saveLineEditChangesToMem();
    QFile target(path);
    QString reason;
    if (!dlgfile->save(&target, &reason)) {
        QMessageBox::warning(
            this, tr("Error saving file"), tr("Could not save %1.\n%2").arg(path, reason), QMessageBox::Ok);
        return false;
    }
    setModified(false);
    return true;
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
    if (!isModified() || !dlgfile)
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
    setModified(true);
}

void DialogueEditWidget::setModified(bool value)
{
    setModifiedFlag(value);
    updateControls();
}

void DialogueEditWidget::updateControls()
{
    ui.buttonSaveAs->setEnabled(dlgfile != nullptr);
}
