#pragma once

#include "DialogueCatalogue.h"
#include "DialogueFileNewEncoding.h"
#include "WholeFile.h"

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QFile;
class QIODevice;
class QTextStream;

namespace arcanum {

// One .dlg dialogue file: numbered NPC lines and PC response lines, each an
// entry of seven brace groups. Lines are shared handles, so a line editor can
// hold the file's line while it edits a deep copy of it.
class DialogueFileNew {
public:
    enum Gender { GENDER_BOTH = -1, GENDER_FEMALE = 0, GENDER_MALE = 1 };

    // What did not parse in a line or a field, and the text it is written
    // back from instead of its parsed values.
    struct LineErrors {
        QString rawText;
        QStringList messages;
        // Of a line: each of its groups (numbered 1 to 7) that did not parse,
        // as read. Once the line is edited it is written from its fields with
        // these groups in place, so that an edit is never lost and a group
        // that did not parse is still written as it was read.
        QMap<int, QString> groupsAsRead;
        // Of a line: its groups could not be told apart, so it can only be
        // written back whole, from rawText.
        bool keptWhole = false;
        // Of a line: edited, and from then on written from its fields.
        bool rebuilt = false;
    };

    // The groups a line keeps as read when they do not parse.
    enum Group { FOURTH_GROUP = 4, RESPONSE_GROUP = 6 };

    // Parsed items of a tests or results group, with the record of what did
    // not parse. Copies get an error record of their own.
    class ItemsField {
    public:
        ItemsField() = default;
        ItemsField(const ItemsField& other);
        ItemsField& operator=(const ItemsField& other);
        ~ItemsField();

        // Normalised items, or the text as read when anything failed to parse.
        QString toString() const;

        QList<dlg::TestOrResultData> items;
        std::unique_ptr<LineErrors> errors;

    protected:
        enum class Kind { Tests, Results };
        void parse(const QString& text, const dlg::TestOrResultList& catalogue, Kind kind);

    private:
        void parseItem(
            QStringView piece, const dlg::TestOrResultList& catalogue, Kind kind, const QString& text);
        void addError(const QString& message, const QString& text);
    };

    class Line : public QSharedData {
    public:
        class DialogueResultField : public ItemsField {
        public:
            // A null catalogue leaves the field empty, with a warning.
            DialogueResultField(const QString& text, const dlg::TestOrResultList* catalogue);
            virtual ~DialogueResultField();
        };

        Line(int number, const QString& trailingText);
        Line(const Line& other);
        virtual ~Line();
        Line& operator=(const Line&) = delete;

        // The line in file form, without prefix and line end.
        virtual QString getCompleteLineText() const = 0;
        virtual bool operator<(const Line& other) const;
        virtual bool operator>(const Line& other) const;

        // The first error makes the raw text the line is written back from.
        // group: the group that did not parse, kept as read when the line is
        // edited; 0 when the groups cannot be told apart.
        void setError(const QString& message, const QStringList& fields, const QString& rest, int group = 0);

        // False for a line that can only be written back whole, as read:
        // an edit of it would be lost.
        bool canBeRebuilt() const { return !errors || !errors->keptWhole; }
        // From now on the line is written from its fields, with the groups
        // that did not parse as they were read.
        void markEdited();
        // The user set group anew: it is written from its field.
        void dropGroupAsRead(int group);
        bool keepsGroupAsRead(int group) const { return errors && errors->groupsAsRead.contains(group); }

        QString trailingText;
        int number;
        // The entries that followed this line in the file and could not be
        // read, as the position of their text among the model's kept
        // entries; -1 for none. They go wherever the line goes, so they are
        // written back where they stood. An index rather than the text: it
        // takes no room beside the number, in files of many short lines.
        int entriesKeptAfter = -1;
        std::unique_ptr<LineErrors> errors;

    protected:
        // Written as read: unedited, or cannot be rebuilt.
        bool writtenAsRead() const { return errors && !errors->rebuilt; }
        // The group as read when it did not parse, else value.
        template <class Value> void appendGroupOrAsRead(QString& out, int group, const Value& value) const;
    };

    class PCLine : public Line {
    public:
        class DialogueTestField : public ItemsField {
        public:
            explicit DialogueTestField(const QString& text);
        };

        class PCResultField : public DialogueResultField {
        public:
            explicit PCResultField(const QString& text);
        };

        // fields: groups 2 to 7 of the entry; rest: its trailing text.
        PCLine(int number, const QStringList& fields, const QString& rest);
        PCLine(const PCLine& other);
        QString getCompleteLineText() const override;

        QString text;
        Gender gender = GENDER_BOTH;
        // Negative: a maximum.
        int intelligence = 0;
        DialogueTestField tests;
        int response = 0;
        // Null when the group holds no result.
        std::unique_ptr<PCResultField> results;
    };

    class NPCLine : public Line {
    public:
        class NPCResultField : public DialogueResultField {
        public:
            explicit NPCResultField(const QString& text);
        };

        NPCLine(int number, const QStringList& fields, const QString& rest);
        NPCLine(const NPCLine& other);
        QString getCompleteLineText() const override;

        QString text;
        QString femaleText;
        // Written back as read; the game's NPC lines carry no tests.
        QString testsText;
        // None: the group is blank. A number, -1 included, is written back
        // as it is.
        std::optional<int> response;
        // Null when the group holds no result.
        std::unique_ptr<NPCResultField> results;
    };

    using PCLinePtr = QExplicitlySharedDataPointer<PCLine>;
    using NPCLinePtr = QExplicitlySharedDataPointer<NPCLine>;

    // What the last load left out or kept as written, for telling the user.
    // Texts are fixed English diagnostics. Why a file was not read at all is
    // a Diagnostic of its own.
    struct ReadReport {
        // Entries of fewer than seven groups or without a line number,
        // kept as written where they stood.
        qsizetype entriesKeptAsRead = 0;
        // The first of them: the line of the file its first group is on
        // (counted from 1), and why it could not be read.
        qsizetype firstEntryKeptLine = 0;
        QString firstEntryKeptProblem;
        // Lines with a group that did not parse; fields of tests or results
        // that did not parse.
        qsizetype linesKeptAsRead = 0;
        qsizetype fieldsKeptAsRead = 0;
        // The first of these in file order, e.g. "line 42: Response line
        // must not be empty" for dialogue line 42, or "line 7 of the file:
        // Index could not be parsed: string was x" for an entry.
        QString firstProblem;
        // The file holds more than blanks, yet not one line came of it.
        bool noLineFound = false;
    };

    // Takes ownership of file.
    explicit DialogueFileNew(QFile* file);
    DialogueFileNew(const DialogueFileNew&) = delete;
    DialogueFileNew& operator=(const DialogueFileNew&) = delete;
    virtual ~DialogueFileNew();

    // Reads the model's own file, once. A file that is not a regular file,
    // or is larger than any dialogue file, is refused before it is read. On
    // failure diagnostic (when given) holds the line warned of; it is empty
    // after a load.
    bool load(Diagnostic* diagnostic = nullptr);
    // Reads every entry of device into the lists.
    bool read(QIODevice& device, Diagnostic* diagnostic = nullptr);
    // Reads every entry of the file's bytes into the lists; failures as for
    // load.
    bool read(const QByteArray& bytes, Diagnostic* diagnostic = nullptr);
    const ReadReport& readReport() const { return report; }
    // The encoding the file was read in and is written back in.
    dialogue_encoding::Encoding textEncoding() const { return encoding; }

    // Writes all lines to file's path through a temporary file, so a failed
    // save leaves the old file as it was. On failure diagnostic (when given)
    // holds the line warned of, saying why: for a character the file's
    // encoding cannot hold, the character and the line it is on.
    bool save(QFile* file, Diagnostic* diagnostic = nullptr);
    // The same, held back without the user's consent when file is the file
    // this model read or last wrote and it changed on disk since, or when it
    // can only be written in place.
    SaveStatus save(QFile* file, SaveConsent consent, Diagnostic* diagnostic);
    // What is known of the file read or last written, for the question a
    // save of it would ask.
    const FileStamp& fileStamp() const { return onDisk; }
    // The file's bytes in the encoding it was read in; false when a text
    // cannot be written in that encoding, and error (when given) then names
    // the first character that cannot and its line. Nothing is warned of.
    bool write(QIODevice& device) const;
    bool toBytes(QByteArray& bytes, QString* error = nullptr) const;
    // The whole file text: the lines merged by number, with the entries kept
    // as written where they stood, CR LF line ends.
    QString toText() const;

    // Entries that could not be read, as written: those before the first
    // line, those after line (empty for none), and the entry the file ends
    // in when it breaks off inside its groups, with the file's last line end
    // when it had one. Lines of the text are joined by line feeds.
    const QString& entriesKeptBeforeFirstLine() const { return keptBeforeFirstLine; }
    QString entriesKeptAfter(const Line& line) const;
    const QString& unfinishedEntry() const { return keptUnfinished; }

    // The list's own handle of line number, or a null handle.
    PCLinePtr getPCLine(int number) const;

    // The PC lines shown under each NPC line as the player's answers to it.
    struct ResponseLines {
        // The numbers of NPC line i's answers, in PC list order:
        // numbers[offsets[i]] up to before numbers[offsets[i + 1]].
        std::vector<qsizetype> offsets;
        std::vector<int> numbers;
    };
    // Under each NPC line the PC lines numbered between it and the next NPC
    // line of the list, each number once (a number opens its first line).
    // Where the NPC lines are out of order their ranges may overlap; a PC
    // line is then shown under the NPC line of the highest number below it,
    // the first of them in the list, so that each number is shown once.
    ResponseLines responseLines() const;

    // fields: groups 2 to 7 of an entry.
    static bool isNPCLine(const QStringList& fields);
    // The brace groups of the next entry and the rest of its last line.
    static QPair<QStringList, QString> getNextEntry(QTextStream& stream, bool* atEnd);

    template <class LineType>
    static bool lessThan(
        QExplicitlySharedDataPointer<const LineType> a, QExplicitlySharedDataPointer<const LineType> b)
    {
        // Null handles sort first; two of them are equal, as sorting needs.
        if (!a || !b)
            return !a && b;
        return a->number < b->number;
    }

    QFile* file;
    QList<NPCLinePtr> npcLines;
    QList<PCLinePtr> pcLines;

private:
    struct Entries;
    struct Entry;
    // What load and read do; said, which names the file, gets the line
    // saying why it was not read.
    bool loadFile(Diagnostic& said);
    bool readBytes(const QByteArray& bytes, Diagnostic& said);
    void readLines(const QByteArray& bytes);
    // What save does; said, which names the file, gets the line saying why
    // it was not written.
    SaveStatus writeFile(SaveConsent consent, Diagnostic& said);
    // The next entry as getNextEntry reads it, with its whole text as read.
    static Entry readEntry(QTextStream& stream, bool* atEnd);
    void addEntry(Entry entry, Entries& entries);
    // Where an entry that could not be read is kept: after the line read
    // before it, or at the end of the file, which broke off inside it.
    enum class KeptAt { AfterLastLine, End };
    void keepEntry(const Entry& entry, const QString& message, KeptAt at, Entries& entries);
    void noteProblems(const Line& line, const ItemsField* tests, const ItemsField* results);
    // message, in the line when given.
    void noteProblem(const QString& message, const Line* line = nullptr);
    // prefix, the line with CR LF for each line feed inside it, then CR LF.
    template <class LinePtr> void writeLine(QString& out, const LinePtr& line, QStringView prefix) const;
    // Calls write(line, prefix) for every line in the order of the file.
    template <class Write> void forEachLineInFileOrder(Write write) const;
    QString unencodableCharacter() const;

    dialogue_encoding::Encoding encoding = dialogue_encoding::Encoding::System;
    ReadReport report;
    bool loaded = false;
    FileStamp onDisk;
    QString keptBeforeFirstLine;
    QStringList keptAfterLines;
    QString keptUnfinished;
};

} // namespace arcanum
