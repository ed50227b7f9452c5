// Opening a 100 000-entry message file in the Mes tab against filling a bare
// table with the same cells (texts, tooltips, flags and fonts).
#include "BenchRatio.h"
#include "MesWidget.h"
#include "Mesfile.h"

#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {

// Cell texts are computed ahead, so the floor spends its time only on building the table.
struct Row {
    QString index, indexTip, item, comment;
};

// The file holds indices 1000 to 100 999, and every tenth entry carries a trailing remark.
QByteArray generatedMessages(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += '{' + QByteArray::number(1000 + i) + "}{Message number " + QByteArray::number(i)
            + " of the file}";
        if (i % 10 == 0)
            text += "  // remark";
        text += "\r\n";
    }
    return text;
}

void fillTable(QTableWidget& table, const std::vector<Row>& rows)
{
    // clearContents deletes the previous round's items but keeps the rows, so each round starts
    // from an empty table.
    table.clearContents();
    table.setRowCount(static_cast<int>(rows.size()));
    table.setColumnCount(3);
    QFont bold;
    bold.setBold(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto* index = new QTableWidgetItem(rows[r].index);
        // The index cell gets no flags, so it can be neither selected nor edited. It is bold and
        // carries its own tooltip, while the other two cells use their text as tooltip.
        index->setFlags(Qt::NoItemFlags);
        index->setToolTip(rows[r].indexTip);
        index->setFont(bold);
        table.setItem(r, 0, index);
        auto* item = new QTableWidgetItem(rows[r].item);
        item->setToolTip(rows[r].item);
        table.setItem(r, 1, item);
        auto* comment = new QTableWidgetItem(rows[r].comment);
        comment->setToolTip(rows[r].comment);
        table.setItem(r, 2, comment);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display the offscreen platform is used, unless the caller has chosen a platform
    // already.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("generated.mes");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(generatedMessages(100000)) < 0)
            return 1;
    }

    // The model is parsed once, before any timing, so the floor gets its rows without paying for a
    // parse.
    arcanum::Mesfile model(path);
    if (!model.load(QTextCodec::codecForName("UTF-8")))
        return 1;
    std::vector<Row> rows;
    for (const auto& entry : model.entries)
        rows.push_back({ arcanum::Mesfile::Entry::indexToString(entry->getMesIndex()),
            entry->getInfoAbout(arcanum::Mesfile::ENTRY_INDEX), entry->getItemAt(0), entry->getComment() });

    MesWidget widget(nullptr, QStringLiteral("UTF-8"));
    QTableWidget bare;
    // The measured side reads and parses the file on every round, while the floor only fills
    // cells.
    bench::ratio(
        "MesWidget::loadMes, 100000 entries", [&] { widget.loadMes(path); }, [&] { fillTable(bare, rows); },
        1.8);
    return 0;
}
