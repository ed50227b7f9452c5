#pragma once

#include <QFile>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class QTextCodec;

namespace arcanum {

// One message file of the game: the free text in front of the first entry
// (the commentary) and the entries, each a number in braces, one item text in
// braces and whatever follows on its lines (its comment). An entry that
// cannot be parsed keeps the text it was read from and is written back from
// it, so an unedited file keeps everything the game and other tools put there.
class Mesfile {
public:
    // Selects a column of the editor's table: the comment, the number, or an
    // item column from 0 up to getItemCount() - 1. The fixed underlying type
    // makes every int a valid value.
    enum EntryType : int { ENTRY_COMMENT = -2, ENTRY_INDEX = -1 };

    class Entry;
    class MesEntry;

    Mesfile();
    explicit Mesfile(const QString& path);
    virtual ~Mesfile();

    Mesfile(const Mesfile&) = delete;
    Mesfile& operator=(const Mesfile&) = delete;

    // Number of item columns of an entry of this file kind.
    virtual int getItemCount() const;
    virtual QString getColumnTitle(EntryType type) const;
    virtual bool load(QTextCodec* codec);
    // Writes to path (which may differ from the model's own) through a
    // temporary file, so a failed save leaves the old file as it was.
    virtual bool save(const QString& path, QTextCodec* codec);
    // A new entry parsed from one chunk; the caller owns it.
    virtual Entry* newEntry(QString& chunk);

    // A model of the kind the file name asks for (".dlg": old-style dialogue
    // table, anything else: message file), not loaded yet; the caller owns it.
    static Mesfile* getInstance(const QString& path);

    // Parses the bytes of a whole file, as load does after opening it. An
    // empty input is refused and leaves the model empty.
    bool read(const QByteArray& bytes, QTextCodec* codec);
    // The bytes save writes: every line end "\r\n", no byte-order mark.
    QByteArray toBytes(QTextCodec* codec) const;

    int getEntryCount() const { return static_cast<int>(entries.size()); }
    bool isLoaded() const { return loaded; }
    QString getFilename() const { return file.fileName(); }

    // Empties the commentary and the entries; the loaded state stays.
    void clear();

    static QString trimFront(const QString& text);
    static QStringView trimFront(QStringView text);

    // Reads one chunk starting at *pos of text (carriage returns already
    // removed) and moves *pos to the start of the next one: the first line
    // whatever it holds, then every following line up to the next one that
    // begins with '{'. Each line loses its leading blanks and tabs and gets
    // one "\n". atEnd (may be null) is set once the text is used up.
    static QString getDataUpToNextEntry(QStringView text, qsizetype* pos, bool* atEnd);

    QString commentary;
    std::vector<std::unique_ptr<Entry>> entries;

private:
    // getDataUpToNextEntry for text that holds no carriage returns.
    static QString readChunk(QStringView text, qsizetype* pos, bool* atEnd);

    bool loaded = false;
    QFile file;
};

// One entry of a message file; the subclasses parse and write their own kind
// of line.
class Mesfile::Entry {
public:
    // The base part does not look at the chunk; the subclasses parse it.
    explicit Entry(const QString& chunk);
    virtual ~Entry();

    virtual const QString& getItemAt(unsigned i) const = 0;
    virtual void setItemAt(unsigned i, const QString& text) = 0;
    // Tooltip text of a column.
    virtual QString getInfoAbout(EntryType type) const = 0;
    virtual int getItemCount() const = 0;
    // The entry as file text, lines ending in "\n".
    virtual QString getLine() const;
    // The same text appended to line.
    virtual void appendLine(QString& line) const = 0;

    const QString& getComment() const { return comment; }
    void setComment(const QString& text) { comment = text; }
    bool isValid() const { return valid; }
    unsigned getMesIndex() const { return mesIndex; }
    void setMesIndex(unsigned index) { mesIndex = index; }
    const QString& getValidationError() const;
    void setErrorState(const QString& message, const QString& raw);

    // The number as it is shown and written. Negative numbers are kept: the
    // game's files may hold them, and a load and a save must not change them.
    static QString indexToString(unsigned index);
    static void appendIndex(QString& text, unsigned index);
    // Writes the number at out and returns the end of what it wrote, at most
    // MAX_INDEX_LENGTH characters.
    static QChar* writeIndex(QChar* out, unsigned index);
    static constexpr int MAX_INDEX_LENGTH = 11; // "-2147483648"
    // Reads a number the way the reader does (decimal, signed 32-bit).
    static bool parseIndex(QStringView text, unsigned* index);

protected:
    // Parses the index group that opens the chunk into mesIndex and returns
    // the position of its '}', or -1 after putting the entry in its error
    // state.
    qsizetype parseIndexGroup(const QString& chunk);

    // The chunk after the last group's '}' less one trailing "\n".
    static QString commentAfter(const QString& chunk, qsizetype lastClose);

    // Position of c in text at or after from, or -1. The groups are a few
    // characters long: a plain loop is through them before the toolkit's
    // vectorised search has started.
    static qsizetype findChar(QStringView text, QChar c, qsizetype from = 0)
    {
        for (qsizetype at = from; at < text.size(); ++at) {
            if (text[at] == c)
                return at;
        }
        return -1;
    }

    // Appends the written line built from lineTemplate: the number goes into
    // the first group, items[i] into group i + 1; then the comment and "\n".
    // Positions come from the template alone, so braces typed into an item
    // cannot move the later groups.
    void appendFilledTemplate(QString& line, const QString* items, int count) const;

    QString lineTemplate;
    QString validationError;
    bool valid = false;
    QString comment;
    unsigned mesIndex = 0;
};

// The entry of a .mes file: number, one item, comment.
class Mesfile::MesEntry : public Mesfile::Entry {
public:
    explicit MesEntry(const QString& chunk);

    const QString& getItemAt(unsigned i) const override;
    void setItemAt(unsigned i, const QString& text) override;
    QString getInfoAbout(EntryType type) const override;
    int getItemCount() const override { return 1; }
    void appendLine(QString& line) const override;

private:
    QString item;
};

} // namespace arcanum
