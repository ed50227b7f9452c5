/*
 * Shows a copied run of bytes in a table as two-digit hexadecimal cells, BYTES_PER_ROW to a row,
 * and names the selected cell by its file offset. setData rebuilds the table from scratch each
 * time, and the selection slot turns a cell's row and column back into an offset by adding them to
 * the stored base.
 */
#include "HexWidget.h"
#include "ui_HexWidget.h"

#include <QEvent>

namespace {
constexpr int ROW_HEIGHT = 20;
constexpr int COLUMN_WIDTH = 24;
} // namespace

HexWidget::HexWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::HexWidget>())
{
    ui->setupUi(this);
    // Run once while nothing is selected, so the position label starts out empty.
    on_table_itemSelectionChanged();
}

HexWidget::~HexWidget() = default;

void HexWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void HexWidget::setLabel(const QString& text)
{
    ui->label->setText(text);
}

void HexWidget::setData(const unsigned char* bytes, unsigned long length, unsigned int base)
{
    data.assign(bytes, bytes + length);
    this->base = base;

    QTableWidget* table = ui->table;
    table->clear();
    table->setColumnCount(BYTES_PER_ROW);
    // A length that fills its last row exactly still gets an empty row after it.
    table->setRowCount(int(length / BYTES_PER_ROW + 1));
    for (int column = 0; column < BYTES_PER_ROW; ++column)
        table->setColumnWidth(column, COLUMN_WIDTH);
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setRowHeight(row, ROW_HEIGHT);
        for (int column = 0; column < BYTES_PER_ROW; ++column) {
            const std::size_t index = std::size_t(row) * BYTES_PER_ROW + std::size_t(column);
            // Cells past the end of the data in the last row are left without an item.
            if (index < data.size())
                table->setItem(row, column,
                    new QTableWidgetItem(QStringLiteral("%1").arg(data[index], 2, 16, QLatin1Char('0'))));
        }
    }
}

void HexWidget::on_table_itemSelectionChanged()
{
    // The selection changes before the current cell follows it, so the
    // selected cell is the one to name.
    const QList<QTableWidgetItem*> selected = ui->table->selectedItems();
    if (selected.isEmpty()) {
        ui->labelPos->clear();
        return;
    }
    const QTableWidgetItem* item = selected.first();
    // For example, base 40 with the cell at row 1, column 3 selected gives 40 + 1 * 20 + 3 = 63,
    // shown as 0000003f.
    const std::uint32_t offset = base + std::uint32_t(item->row() * BYTES_PER_ROW + item->column());
    ui->labelPos->setText(QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')));
}
