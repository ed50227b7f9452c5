#include "MesWidget.h"
#include "ui_MesWidget.h"

#include "ExactText.h"
#include "Mesfile.h"
#include "WheelGuard.h"
#include "YesNoDlg.h"

#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCodec>

#include <algorithm>
#include <cstdio>

using arcanum::Mesfile;

namespace {

QList<QByteArray> sortedCodecNames()
{
    QList<QByteArray> names = QTextCodec::availableCodecs();
    // Sorted ignoring case, so that typing a name in the selector finds it;
    // the toolkit lists a few names twice.
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        const int order = qstricmp(a.constData(), b.constData());
        return order != 0 ? order < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The name the selector's width is made for, as the toolkit measures its
// entries. A name is at most as wide as its length times the widest letter
// (and a letter's overhang), so only names long enough to beat the longest
// one are measured: a few dozen of some eight hundred.
QString widestEncodingName(const QFontMetrics& metrics)
{
    const QList<QByteArray>& names = MesWidget::encodingList();
    if (names.isEmpty())
        return QString();
    int widestLetter = 0;
    for (char letter = ' '; letter <= '~'; ++letter)
        widestLetter = std::max(widestLetter, metrics.horizontalAdvance(QLatin1Char(letter)));
    const auto longest = std::max_element(names.begin(), names.end(),
        [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });
    QString widest = QString::fromLatin1(*longest);
    int widestWidth = metrics.boundingRect(widest).width();
    for (const QByteArray& name : names) {
        if ((name.size() + 1) * widestLetter < widestWidth)
            continue;
        const QString text = QString::fromLatin1(name);
        const int width = metrics.boundingRect(text).width();
        if (width > widestWidth) {
            widest = text;
            widestWidth = width;
        }
    }
    return widest;
}

} // namespace

const QList<QByteArray>& MesWidget::encodingList()
{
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
    // Slots on one signal run in connection order: a click first shows the
    // cell in the item view, then the entry's line.
    connect(ui->table, &QTableWidget::cellActivated, this, &MesWidget::tableToItemViewSync);
    connect(ui->itemView, &QPlainTextEdit::textChanged, this, &MesWidget::itemViewToTableSync);
    connect(ui->table, &QTableWidget::cellClicked, this, &MesWidget::tableToItemViewSync);
    connect(ui->encodingSelect, &QComboBox::currentTextChanged, this, &MesWidget::encodingChange);
    connect(ui->table, &QTableWidget::cellChanged, this, &MesWidget::changeCellText);
    connect(ui->table, &QTableWidget::cellActivated, this, &MesWidget::updateCompleteLine);
    connect(ui->itemView, &QPlainTextEdit::textChanged, this, &MesWidget::updateCompleteLine);
    connect(ui->table, &QTableWidget::cellClicked, this, &MesWidget::updateCompleteLine);

    updateControls();

    codec = QTextCodec::codecForName(encodingName.toUtf8());
    shownEncoding = encodingName;
    if (!codec) {
        codec = QTextCodec::codecForName("UTF-8");
        shownEncoding = QStringLiteral("UTF-8");
    }
    // Until the selector is first shown it holds only the encoding in use and
    // the widest name: filling and measuring every entry waits for a user who
    // can see them, while the selector, and the window around it, already
    // have the width the whole list gives them.
    const QSignalBlocker quiet(ui->encodingSelect);
    ui->encodingSelect->addItem(shownEncoding);
    ui->encodingSelect->addItem(widestEncodingName(ui->encodingSelect->fontMetrics()));
    ui->encodingSelect->installEventFilter(this);
}

MesWidget::~MesWidget() = default;

bool MesWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Before the selector's own handling of its first show, which measures
    // its items for its width.
    if (watched == ui->encodingSelect && event->type() == QEvent::Show)
        fillEncodingSelect();
    return QWidget::eventFilter(watched, event);
}

void MesWidget::fillEncodingSelect()
{
    if (encodingSelectFilled)
        return;
    encodingSelectFilled = true;
    QStringList names;
    names.reserve(encodingList().size());
    for (const QByteArray& name : encodingList())
        names << QString::fromLatin1(name);
    const QSignalBlocker quiet(ui->encodingSelect);
    ui->encodingSelect->clear();
    ui->encodingSelect->addItems(names);
    showEncoding(shownEncoding);
}

void MesWidget::showEncoding(const QString& name)
{
    const QSignalBlocker quiet(ui->encodingSelect);
    int index = ui->encodingSelect->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        index = ui->encodingSelect->findText(name, Qt::MatchFixedString);
    if (index >= 0)
        ui->encodingSelect->setCurrentIndex(index);
}

void MesWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void MesWidget::loadMes(const QString& path)
{
    std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
    const QString problem = readProblem(*model, codec);
    if (!problem.isEmpty()) {
        refuseFile(path, problem);
        return;
    }
    showModel(std::move(model));
    if (!mesfile->getEncodingProblem().isEmpty())
        warnAboutEncoding();
}

void MesWidget::reloadMes()
{
    const QString path = mesfile->getFilename();
    if (path.isEmpty())
        return;
    std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
    const QString problem = readProblem(*model, codec);
    if (!problem.isEmpty())
        refuseFile(path, problem);
    else
        showModel(std::move(model));
}

QString MesWidget::readProblem(Mesfile& model, QTextCodec* textCodec)
{
    QString error;
    if (!model.load(textCodec, &error))
        return error;
    int first = -1;
    const int unparsed = model.countInvalidEntries(&first);
    if (model.getEntryCount() == 0)
        return QStringLiteral("no line begins with '{'");
    if (unparsed == model.getEntryCount())
        return QStringLiteral("line %1: %2")
            .arg(model.lineOfEntry(first))
            .arg(model.entries[first]->getValidationError());
    return QString();
}

void MesWidget::showModel(std::unique_ptr<Mesfile> model)
{
    mesfile = std::move(model);
    updateItems();
    ui->completeLine->clear();
    const QString& problem = mesfile->getEncodingProblem();
    ui->encodingWarning->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        ui->encodingWarning->setText(
            tr("Not saved in %1, which does not read this file exactly (%2). Its own encoding is likely %3.")
                .arg(shownEncoding, problem, mesfile->getLikelyEncoding()));
    setNotice(composeNotice());
}

void MesWidget::refuseFile(const QString& path, const QString& problem)
{
    // The tab never goes on showing another file as if it were this one.
    showModel(std::make_unique<Mesfile>());
    QMessageBox::warning(this, tr("Could not open file"), tr("Could not open %1:\n%2").arg(path, problem));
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
    const QString where = QStringLiteral("line %1: %2")
                              .arg(mesfile->lineOfEntry(first))
                              .arg(mesfile->entries[first]->getValidationError());
    if (unparsed == 1)
        return tr("1 entry kept as written: %1").arg(where);
    return tr("%1 entries kept as written; first: %2").arg(unparsed).arg(where);
}

void MesWidget::updateItems()
{
    clear();
    {
        QScopedValueRollback<bool> filling(updating, true);
        ui->editCommentary->setPlainText(mesfile->commentary);
        setItemViewText(QString());

        const int itemCount = mesfile->getItemCount();
        ui->table->setRowCount(mesfile->getEntryCount());
        ui->table->setColumnCount(itemCount + 2);
        setHeaders(itemCount);
        {
            // Placed cells hold what the model holds: nothing to commit. (A
            // commit per cell would only write each text back and move the
            // remembered cell.)
            const QSignalBlocker placing(ui->table);
            QFont indexFont;
            indexFont.setBold(true);
            for (int row = 0; row < mesfile->getEntryCount(); ++row)
                placeRow(row, itemCount, indexFont);
        }

        // The item view was emptied and shows no cell now; forgetting the cell
        // keeps text typed there from replacing a cell the user never chose.
        selectedRow = -1;
        selectedColumn = -1;
    }
    updateControls();
}

void MesWidget::setHeaders(int itemCount)
{
    QTableWidget* table = ui->table;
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
    indexCell->setFlags(Qt::NoItemFlags);
    indexCell->setToolTip(entry.getInfoAbout(Mesfile::ENTRY_INDEX));
    indexCell->setFont(indexFont);
    ui->table->setItem(row, 0, indexCell);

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
    itemViewText = text;
    ui->itemView->setPlainText(text);
}

void MesWidget::updateControls()
{
    const bool loaded = mesfile && mesfile->isLoaded();
    for (QWidget* control : std::initializer_list<QWidget*> { ui->editCommentary, ui->table, ui->itemView,
             ui->encodingLabel, ui->encodingSelect, ui->completeLine })
        control->setEnabled(loaded);
    ui->saveButton->setEnabled(loaded && isModified());
    ui->reloadButton->setEnabled(loaded && isModified());
    ui->saveAsButton->setEnabled(true);
}

void MesWidget::setModifiedState(bool m)
{
    if (m == isModified())
        return;
    setModifiedFlag(m);
    updateControls();
}

void MesWidget::clear()
{
    QScopedValueRollback<bool> clearing(updating, true);
    ui->table->clearContents();
    setModifiedState(false);
}

void MesWidget::on_editCommentary_textChanged()
{
    if (updating)
        return;
    mesfile->commentary = exacttext::afterTyping(mesfile->commentary, *ui->editCommentary->document());
    setModifiedState(true);
}

void MesWidget::on_reloadButton_clicked()
{
    if (yesNoDlg(tr("Reload"), tr("Really reload? You will lose all changes made")))
        reloadMes();
}

void MesWidget::on_saveButton_clicked()
{
    saveChangeToMem(selectedRow, selectedColumn);
    const auto answer = QMessageBox::question(nullptr, QStringLiteral("Save"),
        QStringLiteral("Overwrite file?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        saveFile(mesfile->getFilename());
}

void MesWidget::on_saveAsButton_clicked()
{
    saveChangeToMem(selectedRow, selectedColumn);
    const QString path = QFileDialog::getSaveFileName(nullptr, tr("Save file"), QStringLiteral("."),
        tr("Arcanum Mes files (*.mes);;Arcanum Dialogue files (*.dlg);;All files (*.*)"));
    if (path.isEmpty())
        return;
    // Reopening after a failed save would throw the unsaved edits away.
    if (saveFile(path))
        loadMes(path);
}

bool MesWidget::saveFile(const QString& path)
{
    QString error;
    if (mesfile->save(path, codec, &error)) {
        setModifiedState(false);
        return true;
    }
    QMessageBox::warning(
        this, tr("Error saving file"), tr("Could not save file to %1:\n%2").arg(path, error));
    return false;
}

void MesWidget::itemViewToTableSync()
{
    if (updating)
        return;
    // Read back exactly: the document's own plain text would turn a no-break
    // space into a blank and a line separator into a line end.
    itemViewText = exacttext::afterTyping(itemViewText, *ui->itemView->document());
    if (!hasSelectedCell()) {
        std::fputs("MesWidget::itemViewToTableSync(): column or row < 0 !!\n", stdout);
        return;
    }
    const QTextCursor cursor = ui->itemView->textCursor();
    QTableWidgetItem* cell = ui->table->item(selectedRow, selectedColumn);
    if (cell && cell->text() != itemViewText)
        cell->setText(itemViewText);
    ui->itemView->setTextCursor(cursor);
}

void MesWidget::encodingChange(QString text)
{
    const QByteArray name = text.toUtf8();
    if (!encodingList().contains(name)) {
        std::fputs("encodingChange(): invalid arg", stderr);
        return;
    }
    QTextCodec* chosen = QTextCodec::codecForName(name);
    if (!chosen)
        return;
    if (isModified() && !yesNoDlg(tr("Reload"), tr("Really reload? You will lose all changes made"))) {
        showEncoding(shownEncoding);
        return;
    }
    const QString path = mesfile->getFilename();
    if (!path.isEmpty()) {
        std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
        const QString problem = readProblem(*model, chosen);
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
        codec = chosen;
        shownEncoding = text;
        showModel(std::move(model));
        return;
    }
    codec = chosen;
    shownEncoding = text;
}

void MesWidget::tableToItemViewSync(int row, int column)
{
    if (updating)
        return;
    if (row < 0 || column < 0) {
        std::fputs("MesWidget::tableToItemViewSync(): column or row < 0 !!\n", stdout);
        return;
    }
    selectedRow = row;
    selectedColumn = column;
    const QTextCursor cursor = ui->itemView->textCursor();
    if (const QTableWidgetItem* cell = ui->table->item(row, column)) {
        if (cell->text() != itemViewText)
            setItemViewText(cell->text());
    } else {
        std::fputs("item == NULL\n", stderr);
    }
    ui->itemView->setTextCursor(cursor);
}

void MesWidget::changeCellText(int row, int column)
{
    setModifiedState(true);
    tableToItemViewSync(row, column);
    saveChangeToMem(row, column);
}

void MesWidget::saveChangeToMem(int row, int column)
{
    if (row < 0 || column < 0) {
        std::fputs("MesWidget::saveChangeToMem(): column or row < 0 !!\n", stdout);
        return;
    }
    if (row >= mesfile->getEntryCount()) {
        std::fputs("MesWidget::saveChangeToMem(): entry index out of bounds!!\n", stdout);
        return;
    }
    if (hasSelectedCell()) {
        const QTableWidgetItem* cell = ui->table->item(selectedRow, selectedColumn);
        if (!cell) {
            if (!updating)
                std::fputs("item == NULL\n", stderr);
            return;
        }
        saveChangeToMemImpl(cell->text(), selectedRow, selectedColumn);
        setModifiedState(true);
    }
    selectedRow = row;
    selectedColumn = column;
}

void MesWidget::saveChangeToMemImpl(const QString& text, int row, int column)
{
    if (row < 0 || column < 0) {
        std::fputs("MesWidget::saveTextChangeToMem(): column or row < 0 !!\n", stdout);
        return;
    }
    if (row >= mesfile->getEntryCount()) {
        std::fputs("MesWidget::saveTextChangeToMem(): entry index out of bounds!!\n", stdout);
        return;
    }
    const int itemCount = mesfile->getItemCount();
    Mesfile::Entry& entry = *mesfile->entries[row];
    if (column == 0) {
        unsigned index = 0;
        if (!Mesfile::Entry::parseIndex(text, &index))
            index = 0;
        entry.setMesIndex(index);
    } else if (column <= itemCount) {
        entry.setItemAt(static_cast<unsigned>(column - 1), text);
    } else if (column == itemCount + 1) {
        entry.setComment(text);
    } else {
        qWarning("MesWidget::saveTextChangeToMem(): invalid args: %d, %d\n", row, column);
    }
}

void MesWidget::updateCompleteLine()
{
    if (updating)
        return;
    if (selectedRow < 0 || selectedRow >= mesfile->getEntryCount()) {
        std::fprintf(stderr, "invalid selected row:%d\n", selectedRow);
        return;
    }
    ui->completeLine->setText(mesfile->entries[selectedRow]->getLine());
}
