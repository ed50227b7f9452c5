#pragma once

#include "EntryArena.h"
#include "LineWriter.h"
#include "WholeFile.h"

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

    // Entries read from a file live in the model's arena, others (from
    // newEntry) on the heap; each is given back its own way.
    struct EntryDeleter {
        bool inArena = false;
        void operator()(Entry* entry) const;
    };
    using EntryPointer = std::unique_ptr<Entry, EntryDeleter>;

    Mesfile();
    explicit Mesfile(const QString& path);
    virtual ~Mesfile();

    Mesfile(const Mesfile&) = delete;
    Mesfile& operator=(const Mesfile&) = delete;

    // Number of item columns of an entry of this file kind.
    virtual int getItemCount() const;
    virtual QString getColumnTitle(EntryType type) const;
    // Reads the file: only a regular file of a sane size is read. On failure
    // diagnostic (when given) holds one line naming the file and the reason;
    // it is empty after a load.
    virtual bool load(QTextCodec* codec, Diagnostic* diagnostic = nullptr);
    // Writes to path (which may differ from the model's own) through a
    // temporary file, so a failed save leaves the old file as it was. On
    // failure diagnostic holds one line: the reason, or the character the
    // codec cannot hold and its line. True only when the file was written.
    virtual bool save(const QString& path, QTextCodec* codec, Diagnostic* diagnostic = nullptr);
    // The same save, held back without consent when path is the model's own
    // file and another program changed it since it was read or last saved
    // here, or when it can only be written in place. Saving to another path
    // leaves the model's path, and what it knows of its own file, as they
    // are.
    SaveStatus save(const QString& path, QTextCodec* codec, SaveConsent consent, Diagnostic* diagnostic);
    // What is known of the file read or last written, for the question a
    // save of it would ask.
    const FileStamp& fileStamp() const { return onDisk; }
    // A new entry parsed from one chunk; the caller owns it.
    virtual Entry* newEntry(QString& chunk);

    // A model of the kind the file name asks for (".dlg": old-style dialogue
    // table, anything else: message file), not loaded yet; the caller owns it.
    static Mesfile* getInstance(const QString& path);

    // Parses the bytes of a whole file, as load does after reading it. An
    // empty input is refused and leaves the model empty.
    bool read(const QByteArray& bytes, QTextCodec* codec, Diagnostic* diagnostic = nullptr);
    // The bytes save writes: every line end "\r\n", no byte-order mark.
    // Refused, with the reason in error, when the file was not read exactly
    // or the codec cannot hold a character of the text.
    bool encode(QTextCodec* codec, QByteArray& bytes, QString* error = nullptr) const;

    // Empty when the codec of the last read gave back every byte of the file
    // as the characters they were written as; else one line telling where it
    // did not (bytes it could not read, or UTF-8 read as another encoding).
    // Such a model is not saved: its bytes would change where nobody edited
    // them, or what is typed would be written in another encoding than the
    // rest of the file.
    const QString& getEncodingProblem() const { return encodingProblem; }
    // For a file not read exactly: the encoding it was most likely written in.
    const QString& getLikelyEncoding() const { return likelyEncoding; }

    // How many entries could not be parsed (they are written back as read),
    // and the first of them, or -1.
    int countInvalidEntries(int* first = nullptr) const;
    // The line of the file on which the entry at position index began when
    // it was read (edits that add or remove line ends shift it), from 1.
    int lineOfEntry(int index) const;

    int getEntryCount() const { return static_cast<int>(entries.size()); }
    bool isLoaded() const { return loaded; }
    QString getFilename() const { return file.fileName(); }

    // Empties the commentary and the entries and forgets the file on disk;
    // the loaded state stays.
    void clear();

    static QString trimFront(const QString& text);
    static QStringView trimFront(QStringView text);

    // Reads one chunk starting at *pos of text and moves *pos to the start of
    // the next one: the first line whatever it holds, then every following
    // line up to the next one that begins with '{'. Each line loses its
    // leading blanks and tabs and gets one "\n"; carriage returns are
    // removed. atEnd (may be null) is set once the text is used up.
    static QString getDataUpToNextEntry(QStringView text, qsizetype* pos, bool* atEnd);

    QString commentary;
    // Entries read from a file must not outlive the model.
    std::vector<EntryPointer> entries;

protected:
    // A new entry of this file kind parsed from chunk, in arena when one is
    // given, else on the heap.
    virtual Entry* createEntry(QStringView chunk, EntryArena* arena);

    template <class T> static Entry* make(QStringView chunk, EntryArena* arena)
    {
        if (arena)
            return arena->create<T>(chunk, arena);
        return new T(chunk, nullptr);
    }

private:
    // getDataUpToNextEntry for text that holds no carriage returns: a view
    // into text when no line of the chunk lost blanks, else into trimmed.
    static QStringView readChunk(QStringView text, qsizetype* pos, bool* atEnd, QString& trimmed);
    // What read does; said, which names the file, gets the line saying why
    // the bytes were refused, and every refusal but that of an empty file is
    // warned of.
    bool readBytes(const QByteArray& bytes, QTextCodec* codec, Diagnostic& said);
    bool decode(const QByteArray& bytes, QTextCodec* codec, Diagnostic& said);
    void parse(QStringView text);
    // Encodes the text and saves its bytes; said, which names the file, gets
    // the line saying why they were not.
    SaveStatus writeFile(const QString& path, QTextCodec* codec, SaveConsent consent, Diagnostic& said);
    // The whole file as save writes it, before encoding.
    QString fileText() const;

    bool loaded = false;
    QFile file;
    // The file as the last load read it or the last save to its path wrote
    // it.
    FileStamp onDisk;
    QString encodingProblem;
    QString likelyEncoding;
    // Length of the text of the file last read, line ends written as "\r\n":
    // what the writer's buffer needs unless edits made the text longer.
    qsizetype savedSizeHint = 0;
    std::unique_ptr<EntryArena> arena;
};

// One entry of a message file; the subclasses parse and write their own kind
// of line.
class Mesfile::Entry {
public:
    // The base part does not look at the chunk; the subclasses parse it.
    explicit Entry(const QString& chunk);
    virtual ~Entry();

    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    virtual const QString& getItemAt(unsigned i) const = 0;
    virtual void setItemAt(unsigned i, const QString& text) = 0;
    // Tooltip text of a column.
    virtual QString getInfoAbout(EntryType type) const = 0;
    virtual int getItemCount() const = 0;
    // The entry as file text, lines ending in "\n".
    virtual QString getLine() const;
    // The same text, given to writer.
    virtual void writeLine(LineWriter& writer) const = 0;

    const QString& getComment() const { return comment; }
    void setComment(const QString& text) { comment = text; }
    bool isValid() const { return valid; }
    unsigned getMesIndex() const { return mesIndex; }
    void setMesIndex(unsigned index) { mesIndex = index; }
    const QString& getValidationError() const;
    void setErrorState(const QString& message, const QString& raw);

    // The number as it is shown and written.
    static QString indexToString(unsigned index);
    // Reads a number the way the reader does (decimal, signed 32-bit).
    static bool parseIndex(QStringView text, unsigned* index);

protected:
    Entry() = default;

    // A copy of text kept in arena, when there is one.
    static QString keep(QStringView text, EntryArena* arena)
    {
        return arena ? arena->keep(text) : text.toString();
    }
    void fail(const QString& message, QStringView chunk, EntryArena* arena);

    // Parses the index group that opens the chunk into mesIndex and returns
    // the position of its '}', or -1 after putting the entry in its error
    // state.
    qsizetype parseIndexGroup(QStringView chunk, EntryArena* arena);

    // The chunk after the last group's '}' less one trailing "\n".
    static QStringView commentAfter(QStringView chunk, qsizetype lastClose);

    // Position of c in text at or after from, or -1. The groups are a few
    // characters long: a plain loop is through them before findInLine's
    // eight-at-a-time step has paid for itself.
    static qsizetype findChar(QStringView text, QChar c, qsizetype from = 0)
    {
        for (qsizetype at = from; at < text.size(); ++at) {
            if (text[at] == c)
                return at;
        }
        return -1;
    }

    // Writes the line built from lineTemplate: the number goes into the first
    // group, items[i] into group i + 1; then the comment and the line end.
    // Positions come from the template alone, so braces typed into an item
    // cannot move the later groups. plainTemplate is the shared template of
    // lines with nothing around their groups.
    void writeFilledTemplate(
        LineWriter& writer, const QString* items, int count, const QString& plainTemplate) const;

    QString lineTemplate;
    QString validationError;
    QString comment;
    unsigned mesIndex = 0;
    bool valid = false;
};

// The entry of a .mes file: number, one item, comment.
class Mesfile::MesEntry : public Mesfile::Entry {
public:
    explicit MesEntry(const QString& chunk);
    // Parses chunk, keeping its texts in arena when one is given.
    MesEntry(QStringView chunk, EntryArena* arena);

    const QString& getItemAt(unsigned i) const override;
    void setItemAt(unsigned i, const QString& text) override;
    QString getInfoAbout(EntryType type) const override;
    int getItemCount() const override { return 1; }
    void writeLine(LineWriter& writer) const override;

private:
    QString item;
};

} // namespace arcanum
