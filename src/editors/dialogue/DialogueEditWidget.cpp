#include "DialogueEditWidget.h"

#include "DialogueTreeItems.h"
#include "DlgNpcLineEditWidget.h"
#include "DlgPcLineEditWidget.h"
#include "FocusGuard.h"
#include "SaveQuestions.h"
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

// "a", "a and b", "a, b and c".
QString listed(QStringList items)
{
    const QString last = items.takeLast();
    if (items.isEmpty())
        return last;
    return DialogueEditWidget::tr("%1 and %2").arg(items.join(QLatin1String(", ")), last);
}

// The encoding the file was read in when it is not UTF-8, so that the user
// sees what the guess made of its bytes; what the load kept as written, with
// the first place.
QString describeReport(const DialogueFileNew& file)
{
    const DialogueFileNew::ReadReport& report = file.readReport();
    QStringList parts;
    if (file.textEncoding() != arcanum::dialogue_encoding::Encoding::System)
        parts << DialogueEditWidget::tr("Encoding: %1")
                     .arg(arcanum::dialogue_encoding::name(file.textEncoding()));
    QStringList kept;
    if (report.entriesKeptAsRead > 0)
        kept << countOf(report.entriesKeptAsRead,
            QT_TRANSLATE_NOOP("DialogueEditWidget", "1 entry that could not be read"),
            QT_TRANSLATE_NOOP("DialogueEditWidget", "%1 entries that could not be read"));
    if (report.linesKeptAsRead > 0)
        kept << countOf(report.linesKeptAsRead, QT_TRANSLATE_NOOP("DialogueEditWidget", "1 line"),
            QT_TRANSLATE_NOOP("DialogueEditWidget", "%1 lines"));
    if (report.fieldsKeptAsRead > 0)
        kept << countOf(report.fieldsKeptAsRead, QT_TRANSLATE_NOOP("DialogueEditWidget", "1 field"),
            QT_TRANSLATE_NOOP("DialogueEditWidget", "%1 fields"));
    if (!kept.isEmpty())
        parts
            << DialogueEditWidget::tr("%1 kept as written; first: %2").arg(listed(kept), report.firstProblem);
    return parts.join(QLatin1String("; "));
}

// Names the file and the first entry of it that could not be read.
QString describeIncomplete(const QString& path, const DialogueFileNew::ReadReport& report)
{
    const qsizetype count = report.entriesKeptAsRead;
    const QString what = count == 1
        ? DialogueEditWidget::tr("%1 is incomplete: 1 entry could not be read. It is not shown, but kept as "
                                 "written where it stood, and Save as writes it back unchanged.")
              .arg(path)
        : DialogueEditWidget::tr(
            "%1 is incomplete: %2 entries could not be read. They are not shown, but kept "
            "as written where they stood, and Save as writes them back unchanged.")
              .arg(path)
              .arg(count);
    const QString where = count == 1 ? DialogueEditWidget::tr("Line %1 of the file: %2")
                                     : DialogueEditWidget::tr("The first is on line %1 of the file: %2");
    return what + QLatin1Char('\n') + where.arg(report.firstEntryKeptLine).arg(report.firstEntryKeptProblem);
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
    installFocusGuard();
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
    connect(pcLineEdit, &DlgPcLineEditWidget::lineRestored, this, &DialogueEditWidget::setModifiedState);
    connect(npcLineEdit, &DlgNpcLineEditWidget::lineRestored, this, &DialogueEditWidget::setModifiedState);
    pcLineEdit->hide();
    npcLineEdit->hide();
}

DialogueEditWidget::~DialogueEditWidget() = default;

void DialogueEditWidget::on_buttonOpenFile_clicked()
{
    qDebug("button_open");
    const QString name = chooseFileToOpen();
    if (name.isEmpty())
        return;
    loadFile(name);
}

// Starts where Save as starts, at the file the tab holds, so that a name
// typed without a folder is the file beside it; before any file, in the
// start folder.
QString DialogueEditWidget::chooseFileToOpen()
{
    const QString held = heldPath();
    QFileDialog dialog(
        nullptr, tr("Open dialogue file"), held.isEmpty() ? QStringLiteral(".") : held, fileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString DialogueEditWidget::heldPath() const
{
    return dlgfile && dlgfile->file ? dlgfile->file->fileName() : QString();
}

void DialogueEditWidget::loadFile(const QString& path)
{
    openFile(path, true);
}

void DialogueEditWidget::openFile(const QString& path, bool tellIncomplete)
{
    if (path.isEmpty())
        qDebug("path.isNull() || path.isEmpty()");
    if (isModified()
        && !yesNoDlg(tr("Load new file?"), tr("You have unsaved changes. Really load a new file?")))
        return;
    auto loaded = std::make_unique<DialogueFileNew>(new QFile(path));
    arcanum::Diagnostic problem;
    const bool read = loaded->load(&problem);
    const DialogueFileNew::ReadReport& report = loaded->readReport();
    if (!read || report.noLineFound) {
        clearTab();
        setNotice(QString());
        QMessageBox::warning(this, tr("Error loading file"),
            tr("Could not load %1.\n%2").arg(path, read ? report.firstProblem : problem.line),
            QMessageBox::Ok);
        return;
    }
    dlgfile = std::move(loaded);
    linesChanged = false;
    setModified(false);
    ui.label_currentFileName->setText(QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1));
    rebuildContents();
    setNotice(describeReport(*dlgfile));
    if (tellIncomplete && report.entriesKeptAsRead > 0)
        QMessageBox::warning(this, tr("Incomplete file"), describeIncomplete(path, report), QMessageBox::Ok);
}

void DialogueEditWidget::clearTab()
{
    dlgfile.reset();
    linesChanged = false;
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
    if (!dlgfile)
        return;
    // Every edit on screen goes into the file, as a click in a tree puts it.
    saveLineEditChangesToMem();
    const SaveAsChoice choice { tr("Save file"), heldPath(), fileFilter(), QStringLiteral("dlg") };
    const QString path = saveAsAsking(this, choice, dlgfile->fileStamp(),
        { tr("Error saving file"), tr("Could not save %1.") },
        [&](const QString& target, arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
            QFile file(target);
            return dlgfile->save(&file, consent, problem);
        });
    // A failed save keeps the edits on screen.
    if (path.isEmpty())
        return;
    linesChanged = false;
    setModified(false);
    // Read back what was written. Whatever the file holds that could not be
    // read was told when it was opened.
    openFile(path, false);
    emit heldFileChanged(path);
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
            linesChanged = linesChanged || pcLineEdit->holdsChange();
            putBack(pcLineEdit, dlgfile->pcLines);
            emit pcListChanged();
        }
    } else if (!npcLineEdit->isHidden() && npcLineEdit->isModified()) {
        linesChanged = linesChanged || npcLineEdit->holdsChange();
        putBack(npcLineEdit, dlgfile->npcLines);
        emit npcListChanged();
    }
    setModifiedState();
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

// Modified while a save would write something the file on disk does not
// hold: a changed line put into the file's lists, or the shown editor's
// working copy. An edit undone, or the line reset, leaves nothing to ask
// about.
void DialogueEditWidget::setModifiedState()
{
    const bool editorHoldsChange = !pcLineEdit->isHidden() ? pcLineEdit->holdsChange()
        : !npcLineEdit->isHidden()                         ? npcLineEdit->holdsChange()
                                                           : false;
    setModified(linesChanged || editorHoldsChange);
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
