#pragma once

#include <QTreeWidgetItem>

#include <optional>

namespace dialogue_tree {

// Tree items that make the texts of their line numbers when they are shown
// instead of holding them: a file of a few hundred thousand lines would
// otherwise hold two strings in lists of their own for every item.
class LineItem : public QTreeWidgetItem {
public:
    // An NPC line (column 1 empty) or a PC line with its response.
    explicit LineItem(int number, std::optional<int> response = std::nullopt)
        : number(number)
        , response(response)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QTreeWidgetItem::data(column, role);
        if (column == 0)
            return QString::number(number);
        return column == 1 && response ? QString::number(*response) : QString();
    }

private:
    int number;
    std::optional<int> response;
};

// A PC line under the NPC line it answers: a label, then its number.
class ResponseItem : public QTreeWidgetItem {
public:
    ResponseItem(QTreeWidgetItem* parent, const QString& label, int number)
        : QTreeWidgetItem(parent)
        , label(label)
        , number(number)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QTreeWidgetItem::data(column, role);
        return column == 0 ? label : column == 1 ? QString::number(number) : QString();
    }

private:
    QString label;
    int number;
};

} // namespace dialogue_tree
