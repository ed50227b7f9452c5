#pragma once

#include "Mesfile.h"

#include <QVarLengthArray>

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

    static constexpr int ITEM_COUNT = 6;

protected:
    Entry* createEntry(QStringView chunk, EntryArena* arena) override;
};

// One dialogue line: text, gender or female line, intelligence test,
// condition, response line, result.
class DialogueFile::DialogueEntry : public Mesfile::Entry {
public:
    explicit DialogueEntry(QString& chunk);
    // Parses chunk, keeping its texts in arena when one is given.
    DialogueEntry(QStringView chunk, EntryArena* arena);

    const QString& getItemAt(unsigned i) const override;
    void setItemAt(unsigned i, const QString& text) override;
    QString getInfoAbout(EntryType type) const override;
    int getItemCount() const override { return ITEM_COUNT; }
    void writeLine(LineWriter& writer) const override;

private:
    // Six texts for a sound line, held in the entry itself; a line that
    // failed may hold fewer or more.
    QVarLengthArray<QString, ITEM_COUNT> items;
};

} // namespace arcanum
