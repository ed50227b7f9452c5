#pragma once

#include "Mesfile.h"

#include <QStringList>

namespace arcanum {

// A .dlg file seen as a plain table: one row per dialogue line with its line
// number, six item columns and its comment. Reading, chunking and writing are
// those of the message file; only the entry differs.
class DialogueFile : public Mesfile {
public:
    class DialogueEntry;

    using Mesfile::Mesfile;

    int getItemCount() const override { return ITEM_COUNT; }
    QString getColumnTitle(EntryType type) const override;
    Entry* newEntry(QString& chunk) override;

    static constexpr int ITEM_COUNT = 6;
};

// One dialogue line: text, gender or female line, intelligence test,
// condition, response line, result.
class DialogueFile::DialogueEntry : public Mesfile::Entry {
public:
    explicit DialogueEntry(QString& chunk);

    const QString& getItemAt(unsigned i) const override;
    void setItemAt(unsigned i, const QString& text) override;
    QString getInfoAbout(EntryType type) const override;
    int getItemCount() const override { return ITEM_COUNT; }
    void appendLine(QString& line) const override;

private:
    // Six texts for a sound line; a line that failed may hold fewer or more.
    QStringList items;
};

} // namespace arcanum
