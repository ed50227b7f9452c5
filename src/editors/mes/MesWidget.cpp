#include "MesWidget.h"
#include "ui_MesWidget.h"

#include "Mesfile.h"
#include "WheelGuard.h"
#include "YesNoDlg.h"

#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCodec>

#include <cstdio>

using arcanum::Mesfile;

const QList<QByteArray> MesWidget::encodingList = QTextCodec::availableCodecs();

MesWidget::MesWidget(QWidget* parent, QString encodingName)
    : QWidget(parent)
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
    fillEncodingSelect(encodingName);
}

MesWidget::~MesWidget() = default;

void MesWidget::fillEncodingSelect(const QString& encodingName)
{
    QStringList names;
    names.reserve(encodingList.size());
    for (const QByteArray& name : encodingList)
        names << QString::fromLatin1(name);
    // The first item becomes current and sets the codec; with no file open
    // yet nothing is read.
    ui->encodingSelect->addItems(names);

    codec = QTextCodec::codecForName(encodingName.toUtf8());
    QString shown = encodingName;
    if (!codec) {
        codec = QTextCodec::codecForName("UTF-8");
        shown = QStringLiteral("UTF-8");
    }
    const int index = ui->encodingSelect->findText(shown);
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
    mesfile.reset(Mesfile::getInstance(path));
    mesfile->load(codec);
    updateItems();
    ui->completeLine->clear();
}

void MesWidget::reloadMes()
{
    if (mesfile->getFilename().isEmpty())
        return;
    mesfile->load(codec);
    updateItems();
    ui->completeLine->clear();
}

void MesWidget::updateItems()
{
    clear();
    {
        QScopedValueRollback<bool> filling(updating, true);
        ui->editCommentary->setPlainText(mesfile->commentary);
        ui->itemView->clear();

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
        modified = false;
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

void MesWidget::updateControls()
{
    const bool loaded = mesfile && mesfile->isLoaded();
    for (QWidget* control : std::initializer_list<QWidget*> { ui->editCommentary, ui->table, ui->itemView,
             ui->encodingLabel, ui->encodingSelect, ui->completeLine })
        control->setEnabled(loaded);
    ui->saveButton->setEnabled(loaded && modified);
    ui->reloadButton->setEnabled(loaded && modified);
    ui->saveAsButton->setEnabled(true);
}

void MesWidget::setModifiedState(bool m)
{
    if (m == modified)
        return;
    modified = m;
    updateControls();
}

void MesWidget::clear()
{
    QScopedValueRollback<bool> clearing(updating, true);
    ui->table->clearContents();
    modified = false;
}

void MesWidget::on_editCommentary_textChanged()
{
    if (updating)
        return;
    mesfile->commentary = ui->editCommentary->toPlainText();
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
    if (mesfile->save(path, codec)) {
        setModifiedState(false);
        return true;
    }
    QMessageBox::critical(nullptr, QStringLiteral("Error saving file"),
        tr("Could not save file to %1: unknown reason").arg(path), QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

void MesWidget::itemViewToTableSync()
{
    if (updating)
        return;
    if (!hasSelectedCell()) {
        std::fputs("MesWidget::itemViewToTableSync(): column or row < 0 !!\n", stdout);
        return;
    }
    const QTextCursor cursor = ui->itemView->textCursor();
    if (QTableWidgetItem* cell = ui->table->item(selectedRow, selectedColumn))
        cell->setText(ui->itemView->toPlainText());
    ui->itemView->setTextCursor(cursor);
}

void MesWidget::encodingChange(QString text)
{
    const QByteArray name = text.toUtf8();
    if (!encodingList.contains(name)) {
        std::fputs("encodingChange(): invalid arg", stderr);
        return;
    }
    if (QTextCodec* chosen = QTextCodec::codecForName(name)) {
        codec = chosen;
        reloadMes();
    }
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
        if (cell->text() != ui->itemView->toPlainText())
            ui->itemView->setPlainText(cell->text());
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
