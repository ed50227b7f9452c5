/*
 * Holds one Mesfile model and shows it in a table, a commentary box, a larger item view of the
 * current cell and a line view, kept in step through the updating flag, which each slot checks so
 * that text set by code is not taken as an edit. A file is read into a fresh model and replaces
 * the shown one only once readProblem finds nothing wrong. Edits go straight into the model, while
 * editedCells and savedCommentary keep what the file held, so the modified flag drops again when
 * every change is typed back.
 */
#include "MesWidget.h"
#include "ui_MesWidget.h"

#include "DialogueFile.h"
#include "ExactText.h"
#include "Mesfile.h"
#include "SaveQuestions.h"
#include "TypedLineBreaks.h"
#include "WheelGuard.h"
#include "YesNoDlg.h"

#include <QEvent>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCodec>

#include <algorithm>
#include <cstdio>

using arcanum::Mesfile;

namespace {

// Builds the selector's list; encodingList keeps the result so the toolkit is asked once.
QList<QByteArray> sortedCodecNames()
{
    QList<QByteArray> names = QTextCodec::availableCodecs();
    // Sorted ignoring case, so that typing a name in the selector finds it;
    // the toolkit lists a few names twice.
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        // Names equal ignoring case fall back to byte order, so the order is total and equal names
        // end up side by side; e.g. "UTF-8" and "utf-8" both stay, with "UTF-8" first since 'U'
        // sorts before 'u'.
        const int order = qstricmp(a.constData(), b.constData());
        return order != 0 ? order < 0 : a < b;
    });
    // std::unique drops only adjacent exact duplicates, which the sort has placed together; names
    // that differ only in case both remain.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The tooltip of the cells of an entry kept as written, and the note under
// the table while one of them is current.
QString whyKeptAsWritten(const Mesfile::Entry& entry)
{
    return MesWidget::tr("This entry could not be read (%1), so it is kept as written and saved back "
                         "unchanged; it cannot be edited here.")
        .arg(entry.getValidationError());
}

// Where the first entry of model that could not be read stands, and why.
QString firstKeptAsWritten(const Mesfile& model, int first)
{
    // first must be the index filled in by countInvalidEntries; every caller reaches this only
    // when that count is above zero, so first names a real entry.
    return QStringLiteral("line %1: %2")
        .arg(model.lineOfEntry(first))
        .arg(model.entries[first]->getValidationError());
}

} // namespace

const QList<QByteArray>& MesWidget::encodingList()
{
    // A function-local static: built on the first call and kept for the program's run, and
    // initialised once even if several threads call at the same time.
    static const QList<QByteArray> names = sortedCodecNames();
    return names;
}

MesWidget::MesWidget(QWidget* parent, QString encodingName)
    : EditorTab(parent)
    , ui(std::make_unique<Ui::MesWidget>())
    , mesfile(std::make_unique<Mesfile>())
{
    installWheelGuard();
    ui->setupUi(this);
    // The item view follows the current cell, not clicks: the keyboard, a
    // right click and a new file move it too.
    connect(ui->table, &QTableWidget::currentCellChanged, this, &MesWidget::tableToItemViewSync);
    // Typing in the item view writes into the current cell, which raises cellChanged and so
    // reaches the model through changeCellText.
    connect(ui->itemView, &QPlainTextEdit::textChanged, this, &MesWidget::itemViewToTableSync);
    connect(ui->encodingSelect, &QComboBox::currentTextChanged, this, &MesWidget::encodingChange);
    connect(ui->table, &QTableWidget::cellChanged, this, &MesWidget::changeCellText);
    breakLinesOnShiftEnter(ui->itemView);
    breakLinesOnShiftEnter(ui->editCommentary);

    // Starts with no cell shown: the item view read-only with its placeholder, the line view empty
    // and the controls enabled only as far as the empty model counts as loaded.
    tableToItemViewSync(-1, -1);
    updateControls();

    // A name the toolkit has no codec for falls back to UTF-8, and shownEncoding follows, so the
    // selector names the codec really in use.
    codec = QTextCodec::codecForName(encodingName.toUtf8());
    shownEncoding = encodingName;
    if (!codec) {
        codec = QTextCodec::codecForName("UTF-8");
        shownEncoding = QStringLiteral("UTF-8");
    }
    // Until the selector is first shown it holds only the encoding in use:
    // filling it waits for a user who can see the names. Its width is set in
    // the form, not by its longest name, so that the window fits a small
    // screen; the list that drops down is as wide as the names.
    const QSignalBlocker quiet(ui->encodingSelect);
    // Blocked so that this first item does not reach encodingChange, which would treat it as a
    // user's choice and try to reload.
    ui->encodingSelect->addItem(shownEncoding);
    // The filter waits for the selector's first Show to fill in every name.
    ui->encodingSelect->installEventFilter(this);
}

MesWidget::~MesWidget() = default;

bool MesWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Before the selector's own handling of its first show, so that it
    // shows the whole list from the start.
    if (watched == ui->encodingSelect && event->type() == QEvent::Show)
        fillEncodingSelect();
    // The base handler's answer is returned, so no event is eaten here.
    return QWidget::eventFilter(watched, event);
}

void MesWidget::fillEncodingSelect()
{
    // Runs once: later Show events find the flag set and leave the list alone.
    if (encodingSelectFilled)
        return;
    encodingSelectFilled = true;
    QStringList names;
    names.reserve(encodingList().size());
    for (const QByteArray& name : encodingList())
        names << QString::fromLatin1(name);
    // Blocked while refilling: clearing and adding move the current text, which would otherwise
    // call encodingChange with names nobody chose.
    const QSignalBlocker quiet(ui->encodingSelect);
    ui->encodingSelect->clear();
    ui->encodingSelect->addItems(names);
    // Puts back the encoding in use, since clear removed the single item the constructor added.
    showEncoding(shownEncoding);
}

void MesWidget::showEncoding(const QString& name)
{
    const QSignalBlocker quiet(ui->encodingSelect);
    // An exact match first, then one ignoring case, since the list holds names differing only in
    // case; e.g. "utf-8" picks that very entry even though "UTF-8" comes first. With no match the
    // current index stays.
    int index = ui->encodingSelect->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        index = ui->encodingSelect->findText(name, Qt::MatchFixedString);
    if (index >= 0)
        ui->encodingSelect->setCurrentIndex(index);
}

void MesWidget::changeEvent(QEvent* event)
{
    // The base class sees the event first; the form's texts are then set again in the new
    // language.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void MesWidget::loadMes(const QString& path)
{
    // A file the user opens is followed by warnings about its encoding or unread lines.
    openFile(path, true);
}

void MesWidget::reloadMes()
{
    // An empty name means no file is held, as after a refused open, and then nothing is read.
    const QString path = mesfile->getFilename();
    if (!path.isEmpty())
        openFile(path, false);
}

void MesWidget::openFile(const QString& path, bool tellAboutFile)
{
    // Read into a model of its own, so the shown model is replaced only once the file proves
    // readable.
    std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
    const QString problem = readProblem(*model, codec);
    if (!problem.isEmpty()) {
        refuseFile(path, problem);
        return;
    }
    showModel(std::move(model));
    // A save-as reopens with false, since the tab wrote that file itself.
    if (!tellAboutFile)
        return;
    // What a wrong encoding reads says nothing of the lines.
    if (!mesfile->getEncodingProblem().isEmpty())
        warnAboutEncoding();
    else if (showsDialogueFile() && mesfile->countInvalidEntries() > 0)
        warnAboutUnreadLines();
}

QString MesWidget::readProblem(Mesfile& model, QTextCodec* textCodec)
{
    arcanum::Diagnostic problem;
    // A failed load gives the diagnostic's line as the problem text.
    if (!model.load(textCodec, &problem))
        return problem.line;
    // A file of remarks alone is all commentary, and can be edited as such.
    int first = -1;
    // countInvalidEntries also puts the index of the first entry it counted into first.
    const int unparsed = model.countInvalidEntries(&first);
    // Refused only when there are entries and every one failed; e.g. 3 entries with 3 unreadable
    // is refused, 3 with 2 unreadable is shown with those 2 kept as written.
    if (unparsed > 0 && unparsed == model.getEntryCount())
        return firstKeptAsWritten(model, first);
    return QString();
}

void MesWidget::showModel(std::unique_ptr<Mesfile> model)
{
    // The previous model is destroyed here; updateItems rebuilds every view from the new one.
    mesfile = std::move(model);
    updateItems();
    const QString& problem = mesfile->getEncodingProblem();
    // Hidden for a file read exactly, which also drops any text a failed encoding change left
    // there.
    ui->encodingWarning->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        ui->encodingWarning->setText(
            tr("Not saved in %1, which does not read this file exactly (%2). Its own encoding is likely %3.")
                .arg(shownEncoding, problem, mesfile->getLikelyEncoding()));
    // composeNotice gives an empty text when no entry is kept as written.
    setNotice(composeNotice());
}

void MesWidget::refuseFile(const QString& path, const QString& problem)
{
    // The tab never goes on showing another file as if it were this one.
    showModel(std::make_unique<Mesfile>());
    QMessageBox::warning(this, tr("Could not open file"), tr("Could not open %1:\n%2").arg(path, problem));
}

bool MesWidget::showsDialogueFile() const
{
    // The kind of file is told by the model's dynamic type, which Mesfile::getInstance chose from
    // the path it was given.
    return dynamic_cast<const arcanum::DialogueFile*>(mesfile.get()) != nullptr;
}

void MesWidget::warnAboutUnreadLines()
{
    int first = -1;
    const int unread = mesfile->countInvalidEntries(&first);
    const QString where = firstKeptAsWritten(*mesfile, first);
    // One line gets its own wording; for more the count and the first line are named.
    const QString text = unread == 1
        ? tr("%1 is incomplete: 1 line could not be read (%2). It is kept as written, where it stands, "
             "and saved back unchanged; it cannot be edited here.")
              .arg(mesfile->getFilename(), where)
        : tr("%1 is incomplete: %2 lines could not be read; the first is %3. They are kept as written, "
             "where they stand, and saved back unchanged; they cannot be edited here.")
              .arg(mesfile->getFilename(), QString::number(unread), where);
    QMessageBox::warning(this, tr("Incomplete file"), text);
}

void MesWidget::warnAboutEncoding()
{
    QMessageBox::warning(this, tr("File encoding"),
        tr("%1 cannot be read exactly as %2:\n%3\n\nIt will not be saved in this encoding, so that no byte "
           "changes where nobody edited. Its own encoding is likely %4: choose it under \"File encoding\".")
            .arg(mesfile->getFilename(), shownEncoding, mesfile->getEncodingProblem(),
                mesfile->getLikelyEncoding()));
}

QString MesWidget::composeNotice() const
{
    int first = -1;
    const int unparsed = mesfile->countInvalidEntries(&first);
    if (unparsed == 0)
        return QString();
    const QString where = firstKeptAsWritten(*mesfile, first);
    // E.g. three unparsed entries give "3 entries kept as written; first: line N: " followed by
    // the first one's error.
    if (unparsed == 1)
        return tr("1 entry kept as written: %1").arg(where);
    return tr("%1 entries kept as written; first: %2").arg(unparsed).arg(where);
}

void MesWidget::updateItems()
{
    // Empties the cells and drops the modified flag before the rebuild.
    clear();
    {
        // Everything in this block sets texts by code: updating makes the slots ignore it, and the
        // rollback puts the flag back at the block's end.
        QScopedValueRollback<bool> filling(updating, true);
        ui->editCommentary->setPlainText(mesfile->commentary);

        const int itemCount = mesfile->getItemCount();
        ui->table->setRowCount(mesfile->getEntryCount());
        // One column for the number, one per item, one for the comment; e.g. 2 items give columns
        // 0 to 3, the comment in column 3.
        ui->table->setColumnCount(itemCount + 2);
        setHeaders(itemCount);
        {
            // Placed cells hold what the model holds: nothing to commit.
            const QSignalBlocker placing(ui->table);
            QFont indexFont;
            indexFont.setBold(true);
            for (int row = 0; row < mesfile->getEntryCount(); ++row)
                placeRow(row, itemCount, indexFont);
        }

        // A new file has no cell chosen yet.
        ui->table->clearSelection();
        // The currentCellChanged this raises comes while updating is set and is ignored, hence the
        // direct call below.
        ui->table->setCurrentCell(-1, -1);
    }
    // A freshly shown model holds no edits, and its commentary is the one later typing is compared
    // with.
    editedCells.clear();
    savedCommentary = mesfile->commentary;
    // Run by hand once updating is cleared, so the item view, note and line view show no cell.
    tableToItemViewSync(-1, -1);
    updateControls();
}

void MesWidget::setHeaders(int itemCount)
{
    QTableWidget* table = ui->table;
    // Header 0 is retitled only if the form already made an item for it; the other headers get new
    // items on each rebuild.
    if (QTableWidgetItem* indexHeader = table->horizontalHeaderItem(0))
        indexHeader->setText(mesfile->getColumnTitle(Mesfile::ENTRY_INDEX));
    table->setHorizontalHeaderItem(
        itemCount + 1, new QTableWidgetItem(mesfile->getColumnTitle(Mesfile::ENTRY_COMMENT)));
    for (int i = 0; i < itemCount; ++i)
        table->setHorizontalHeaderItem(
            i + 1, new QTableWidgetItem(mesfile->getColumnTitle(Mesfile::EntryType(i))));
}

void MesWidget::placeRow(int row, int itemCount, const QFont& indexFont)
{
    const Mesfile::Entry& entry = *mesfile->entries[row];
    auto* indexCell = new QTableWidgetItem(Mesfile::Entry::indexToString(entry.getMesIndex()));
    // No flags: the number cell cannot be selected or edited.
    indexCell->setFlags(Qt::NoItemFlags);
    indexCell->setToolTip(entry.getInfoAbout(Mesfile::ENTRY_INDEX));
    indexCell->setFont(indexFont);
    ui->table->setItem(row, 0, indexCell);

    if (!entry.isValid()) {
        // Shown as far as it was read; the note says why it cannot be edited.
        const QString why = whyKeptAsWritten(entry);
        // Item columns 1 to itemCount and the comment column itemCount + 1, e.g. 1 to 3 for two
        // items.
        for (int column = 1; column <= itemCount + 1; ++column) {
            auto* cell = new QTableWidgetItem(column <= itemCount
                    ? entry.getItemAt(static_cast<unsigned>(column - 1))
                    : entry.getComment());
            // Selectable and enabled but not editable, so the cell can be current and read in the
            // item view while the table refuses to edit it.
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            cell->setToolTip(why);
            ui->table->setItem(row, column, cell);
        }
        return;
    }

    for (int i = 0; i < itemCount; ++i) {
        auto* itemCell = new QTableWidgetItem(entry.getItemAt(static_cast<unsigned>(i)));
        itemCell->setToolTip(entry.getInfoAbout(Mesfile::EntryType(i)));
        ui->table->setItem(row, i + 1, itemCell);
    }

    auto* commentCell = new QTableWidgetItem(entry.getComment());
    commentCell->setToolTip(entry.getInfoAbout(Mesfile::ENTRY_COMMENT));
    ui->table->setItem(row, itemCount + 1, commentCell);
}

void MesWidget::setItemViewText(const QString& text)
{
    // itemViewText is set before the view, so afterTyping later compares against exactly this
    // text; updating keeps the view's textChanged from being taken as typing.
    QScopedValueRollback<bool> showing(updating, true);
    itemViewText = text;
    ui->itemView->setPlainText(text);
}

void MesWidget::updateControls()
{
    // Also false before any file is read.
    const bool loaded = mesfile && mesfile->isLoaded();
    for (QWidget* control : std::initializer_list<QWidget*> { ui->editCommentary, ui->table, ui->itemView,
             ui->encodingLabel, ui->encodingSelect, ui->completeLine })
        control->setEnabled(loaded);
    // Save and reload are offered only with unsaved edits; save as is always offered.
    ui->saveButton->setEnabled(loaded && isModified());
    ui->reloadButton->setEnabled(loaded && isModified());
    ui->saveAsButton->setEnabled(true);
}

void MesWidget::setModifiedState(bool m)
{
    // Skipped when nothing changes, so the controls are only updated on a real change.
    if (m == isModified())
        return;
    setModifiedFlag(m);
    updateControls();
}

void MesWidget::clear()
{
    QScopedValueRollback<bool> clearing(updating, true);
    // Removes the cells' items but keeps the row and column counts, which updateItems sets next.
    ui->table->clearContents();
    setModifiedState(false);
}

void MesWidget::on_editCommentary_textChanged()
{
    if (updating)
        return;
    // Rebuilt from the commentary the model already held plus the typing, so characters nobody
    // touched keep their exact form.
    mesfile->commentary = exacttext::afterTyping(mesfile->commentary, *ui->editCommentary->document());
    // Computed rather than just set, so typing the commentary back to its saved text clears the
    // flag when no cell is edited either.
    setModifiedState(holdsEdits());
}

void MesWidget::on_reloadButton_clicked()
{
    if (yesNoDlg(tr("Reload"), tr("Really reload? You will lose all changes made")))
        reloadMes();
}

void MesWidget::on_saveButton_clicked()
{
    if (refusedBeforeAsking())
        return;
    const QString path = mesfile->getFilename();
    // saveAsking is given the stamp of the file as read and a callback that writes through the
    // model; the edits count as saved only when it reports success.
    if (saveAsking(this, path, mesfile->fileStamp(), overwriteQuestion(), saveFailure(),
            [&](arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
                return mesfile->save(path, codec, consent, problem);
            }))
        keepAsSaved();
}

void MesWidget::on_saveAsButton_clicked()
{
    if (refusedBeforeAsking())
        return;
    // The suggested suffix follows the kind of model shown.
    const SaveAsChoice choice { tr("Save file"), mesfile->getFilename(),
        tr("Arcanum Mes files (*.mes);;Arcanum Dialogue files (*.dlg);;All files (*.*)"),
        showsDialogueFile() ? QStringLiteral("dlg") : QStringLiteral("mes") };
    const QString path = saveAsAsking(this, choice, mesfile->fileStamp(), saveFailure(),
        [&](const QString& target, arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
            return mesfile->save(target, codec, consent, problem);
        });
    // Reopening after a failed save would throw the unsaved edits away.
    if (path.isEmpty())
        return;
    keepAsSaved();
    // The written file is read back in the encoding in use without warnings, so the tab now holds
    // that path.
    openFile(path, false);
    emit heldFileChanged(path);
}

bool MesWidget::refusedBeforeAsking()
{
    // Only a check: the encoded bytes are thrown away, and the real write happens through save.
    QByteArray bytes;
    QString problem;
    if (mesfile->encode(codec, bytes, &problem))
        return false;
    QMessageBox::warning(
        this, tr("Error saving file"), tr("Could not save %1:\n%2").arg(mesfile->getFilename(), problem));
    return true;
}

SaveFailure MesWidget::saveFailure() const
{
    return { tr("Error saving file"), tr("Could not save file to %1:") };
}

void MesWidget::keepAsSaved()
{
    editedCells.clear();
    savedCommentary = mesfile->commentary;
    setModifiedState(false);
}

void MesWidget::itemViewToTableSync()
{
    if (updating)
        return;
    // The view takes no typing while it shows no cell, or one that cannot be
    // edited.
    if (!hasSelectedCell() || ui->itemView->isReadOnly())
        return;
    // Read back exactly: the document's own plain text would turn a no-break
    // space into a blank and a line separator into a line end.
    itemViewText = exacttext::afterTyping(itemViewText, *ui->itemView->document());
    QTableWidgetItem* cell = ui->table->item(selectedRow, selectedColumn);
    // Set only when it differs, so typing that leaves the cell's text as it was raises no
    // cellChanged.
    if (cell && cell->text() != itemViewText)
        cell->setText(itemViewText);
}

void MesWidget::encodingChange(QString text)
{
    const QByteArray name = text.toUtf8();
    // Only names from the selector's own list are taken; any other text is reported on stderr and
    // ignored.
    if (!encodingList().contains(name)) {
        std::fputs("encodingChange(): invalid arg", stderr);
        return;
    }
    QTextCodec* chosen = QTextCodec::codecForName(name);
    if (!chosen)
        return;
    // On a no the selector goes back to the encoding in use, so it never names a codec that is not
    // the one used.
    if (isModified() && !yesNoDlg(tr("Reload"), tr("Really reload? You will lose all changes made"))) {
        showEncoding(shownEncoding);
        return;
    }
    const QString path = mesfile->getFilename();
    if (!path.isEmpty()) {
        std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
        QString problem = readProblem(*model, chosen);
        // An encoding in which a file of entries has none reads it wrongly.
        if (problem.isEmpty() && model->getEntryCount() == 0 && mesfile->getEntryCount() > 0)
            problem = QStringLiteral("no line begins with '{'");
        if (!problem.isEmpty()) {
            // The file stays shown in the encoding that could read it. Said
            // beside the selector, not in a box: typing a name in the
            // selector passes other encodings on the way.
            showEncoding(shownEncoding);
            ui->encodingWarning->setText(tr("Could not open %1 as %2: %3. The encoding stays %4.")
                                             .arg(path, text, problem, shownEncoding));
            ui->encodingWarning->setVisible(true);
            return;
        }
        // The codec changes only here, together with the file now shown through it.
        codec = chosen;
        shownEncoding = text;
        showModel(std::move(model));
        return;
    }
    // With no file held the choice only sets the codec for the next open or save.
    codec = chosen;
    shownEncoding = text;
}

void MesWidget::tableToItemViewSync(int row, int column)
{
    if (updating)
        return;
    // A position with no item, or -1 for none, counts as no cell shown.
    const QTableWidgetItem* cell = row >= 0 && column >= 0 ? ui->table->item(row, column) : nullptr;
    selectedRow = cell ? row : -1;
    selectedColumn = cell ? column : -1;
    // The item view takes typing only for a cell isEditable allows.
    ui->itemView->setReadOnly(!cell || !isEditable(row, column));
    ui->itemView->setPlaceholderText(
        cell ? QString() : tr("Choose a cell of the table to edit its text here."));
    const QString text = cell ? cell->text() : QString();
    // Compared first, so the view is reset only when its text really changes; setPlainText would
    // also reset its cursor and undo history.
    if (text != itemViewText)
        setItemViewText(text);
    // Only an entry that could not be read gets the note; row is within the entries since the
    // table has a cell there.
    const bool kept = cell && !mesfile->entries[row]->isValid();
    ui->keptAsWrittenNote->setText(kept ? whyKeptAsWritten(*mesfile->entries[row]) : QString());
    ui->keptAsWrittenNote->setVisible(kept);
    updateCompleteLine();
}

void MesWidget::changeCellText(int row, int column)
{
    if (updating)
        return;
    QTableWidgetItem* cell = ui->table->item(row, column);
    // Rows beyond the model's entries are ignored.
    if (!cell || row >= mesfile->getEntryCount())
        return;
    if (!isEditable(row, column)) {
        // No edit is taken that the file would not get: the cell shows again
        // what the model holds.
        QScopedValueRollback<bool> restoring(updating, true);
        // updating is set so that putting the text back does not come here again.
        cell->setText(cellValue(row, column));
        return;
    }
    saveChangeToMemImpl(cell->text(), row, column);
    // Only the current row's views follow: the item view when the edited cell is the one it shows,
    // the line view for any cell of that row.
    if (row != selectedRow)
        return;
    if (column == selectedColumn && cell->text() != itemViewText)
        setItemViewText(cell->text());
    updateCompleteLine();
}

bool MesWidget::isEditable(int row, int column) const
{
    return row >= 0 && row < mesfile->getEntryCount() && column >= 1 && column <= mesfile->getItemCount() + 1
        && mesfile->entries[row]->isValid();
}

QString MesWidget::cellValue(int row, int column) const
{
    const Mesfile::Entry& entry = *mesfile->entries[row];
    if (column == 0)
        return Mesfile::Entry::indexToString(entry.getMesIndex());
    if (column <= mesfile->getItemCount())
        return entry.getItemAt(static_cast<unsigned>(column - 1));
    return entry.getComment();
}

void MesWidget::saveChangeToMemImpl(const QString& text, int row, int column)
{
    const QString before = cellValue(row, column);
    // Committing the text the model already holds changes nothing and adds no entry.
    if (text == before)
        return;
    // try_emplace keeps the text from before the first edit and never overwrites it. E.g. a cell
    // holding "a" typed to "ab" stores "a"; typed back to "a", the stored "a" equals the text and
    // the entry is erased.
    const auto [edited, first] = editedCells.try_emplace({ row, column }, before);
    Mesfile::Entry& entry = *mesfile->entries[row];
    // Column 0 never gets here, since isEditable requires at least 1; beyond the items lies the
    // comment.
    if (column <= mesfile->getItemCount())
        entry.setItemAt(static_cast<unsigned>(column - 1), text);
    else
        entry.setComment(text);
    if (!first && edited->second == text)
        editedCells.erase(edited);
    setModifiedState(holdsEdits());
}

bool MesWidget::holdsEdits() const
{
    return !editedCells.empty() || mesfile->commentary != savedCommentary;
}

void MesWidget::updateCompleteLine()
{
    if (updating)
        return;
    // No current row, or one past the entries, empties the line view; otherwise it shows the line
    // the model gives for that entry.
    if (selectedRow < 0 || selectedRow >= mesfile->getEntryCount())
        ui->completeLine->clear();
    else
        ui->completeLine->setText(mesfile->entries[selectedRow]->getLine());
}
