#pragma once

#include "DialogueCatalogue.h"

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QPair>
#include <QSharedData>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>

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
    };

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
        void setError(const QString& message, const QStringList& fields, const QString& rest);

        QString trailingText;
        int number;
        std::unique_ptr<LineErrors> errors;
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
        // -1: no response line.
        int response = 0;
        std::unique_ptr<NPCResultField> results;
    };

    using PCLinePtr = QExplicitlySharedDataPointer<PCLine>;
    using NPCLinePtr = QExplicitlySharedDataPointer<NPCLine>;

    // Takes ownership of file.
    explicit DialogueFileNew(QFile* file);
    DialogueFileNew(const DialogueFileNew&) = delete;
    DialogueFileNew& operator=(const DialogueFileNew&) = delete;
    virtual ~DialogueFileNew();

    // Reads the model's own file, once; it stays open until the model goes.
    bool load();
    // Reads every entry of device into the lists.
    bool read(QIODevice& device);
    // Writes all lines to file's path through a temporary file, so a failed
    // save leaves the old file as it was.
    bool save(QFile* file) const;
    // The file's bytes in the encoding it was read in; false when a text
    // cannot be written in that encoding.
    bool write(QIODevice& device) const;
    // The whole file text: the lines merged by number, CR LF line ends.
    QString toText() const;

    // The list's own handle of line number, or a null handle.
    PCLinePtr getPCLine(int number) const;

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
    void addEntry(QStringList fields, const QString& rest);
    // prefix, the line with CR LF for each line feed inside it, then CR LF.
    template <class LinePtr> void writeLine(QString& out, const LinePtr& line, QStringView prefix) const;

    // The encoding the file was read in and is written back in.
    QStringConverter::Encoding encoding = QStringConverter::System;
};

} // namespace arcanum
