#include "DialogueRows.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QtDebug>

namespace dialogue_rows {

namespace {

void renumber(Rows& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->index = i;
}

} // namespace

void clear(Rows& rows)
{
    qDeleteAll(rows);
    rows.clear();
}

void fill(Rows& rows, const Area& area, const QList<arcanum::dlg::TestOrResultData>& items)
{
    for (const arcanum::dlg::TestOrResultData& item : items) {
        auto* row = new DialogueTestsWidget(area.widget, int(rows.size()), area.catalogue, item);
        rows.append(row);
        area.layout->insertWidget(area.layout->indexOf(area.addButton) + int(rows.size()), row);
        area.connectRow(row);
    }
    area.addButton->setVisible(rows.isEmpty());
}

bool insertAfter(Rows& rows, const Area& area, int count)
{
    qDebug("addTestOrResultWidget");
    if (count >= rows.size()) {
        qWarning("count >= widgets.size()");
        return false;
    }
    if (count < -1) {
        qWarning("count < -1");
        return false;
    }
    auto* row = new DialogueTestsWidget(area.widget, count + 1, area.catalogue);
    QWidget* before = count < 0 ? static_cast<QWidget*>(area.addButton) : rows[count];
    area.layout->insertWidget(area.layout->indexOf(before) + 1, row);
    rows.insert(count + 1, row);
    renumber(rows);
    area.connectRow(row);
    return true;
}

bool remove(Rows& rows, const Area& area, int count, const char* outOfRangeWarning)
{
    if (count < 0 || count >= rows.size()) {
        qWarning("%s", outOfRangeWarning);
        return false;
    }
    DialogueTestsWidget* row = rows.takeAt(count);
    area.layout->removeWidget(row);
    row->hide();
    // The row's own "-" button is still handling its click.
    row->deleteLater();
    renumber(rows);
    area.addButton->setVisible(rows.isEmpty());
    return true;
}

QList<arcanum::dlg::TestOrResultData> values(const Rows& rows)
{
    QList<arcanum::dlg::TestOrResultData> out;
    out.reserve(rows.size());
    for (const DialogueTestsWidget* row : rows)
        out.append(row->getCalculatedValue());
    return out;
}

} // namespace dialogue_rows
