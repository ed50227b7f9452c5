#pragma once

#include <QByteArray>
#include <QString>

#include "LittleEndian.h"
#include "WholeFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace arcanum {

// One compiled script (.scr): a 64-byte header and fixed 132-byte line
// records, each holding a condition, the action done when it holds and the
// action done otherwise. The structs below are the file layout itself, so a
// record is read and written as one block.
class Script {
public:
    // Codes as stored in the file. A condition code is its text's index + 1;
    // 0 in a line's condition makes the line unconditional.
    using Ifcode = std::int32_t;
    using Opcode = std::int32_t;
    using NumType = std::int32_t;
    using ObjectType = std::int32_t;

    // Which statement of a line a row of the editor shows.
    enum LineType : int { LINE_DO = 0, LINE_IF = 1, LINE_THEN = 2, LINE_ELSE = 3 };

    // Entries of the statement and type tables.
    static constexpr int CONDITION_COUNT = 52;
    static constexpr int ACTION_COUNT = 142;
    static constexpr int NUM_TYPE_COUNT = 7;
    static constexpr int OBJECT_TYPE_COUNT = 24;

    static constexpr int DESC_SIZE = 40;
    static constexpr int PARAM_SLOTS = 8;

    struct Header {
        std::uint32_t opaque1;
        std::array<std::uint8_t, 4> opaqueBytes;
        std::array<char, DESC_SIZE> desc;
        std::uint32_t opaque2;
        std::int32_t lineCount;
        std::int32_t lineHighMark;
        std::uint32_t opaque3;

        // Zero-fills the field, then copies at most 40 bytes of text: a
        // 40-byte description has no terminating NUL.
        void setDesc(const std::string& text);
        // The bytes before the first NUL, at most 40.
        std::string getDesc() const;
    };

    struct Statement {
        std::int32_t code;
        std::array<std::int8_t, PARAM_SLOTS> paramTypes;
        std::array<std::int32_t, PARAM_SLOTS> paramValues;

        void clearParameters();
    };

    struct Line {
        Statement condition;
        Statement thenAction;
        Statement elseAction;
    };

    static constexpr int HEADER_SIZE = 64;
    static constexpr int STATEMENT_SIZE = 44;
    static constexpr int LINE_SIZE = 132;

    enum TokenKind : std::int32_t { TOKEN_TEXT = 0, TOKEN_NUM = 1, TOKEN_OBJ = 2, TOKEN_LINENUM = 3 };

    // A piece of a statement's display: plain text or an editable parameter.
    struct Token {
        std::int32_t kind = TOKEN_TEXT;
        NumType numType = 0;
        std::string text;
        std::int32_t value = 0;
    };
    using Tokens = std::vector<Token>;

    Script();

    void clear();

    // Reads a .scr file; false when the name does not begin with a number,
    // the file cannot be read (not a regular file, larger than any script) or
    // its line count is beyond any it could hold, and diagnostic (when given)
    // then says why. A file shorter than its header and records announce
    // still loads, the missing bytes read as zero, and diagnostic says how
    // much was missing; it is empty after any other load. Nothing is printed.
    bool load(const QString& path, Diagnostic* diagnostic = nullptr);
    // Writes the whole file or leaves the old one as it was; false, with the
    // reason in diagnostic when given, when the file could not be replaced.
    bool save(const QString& path, Diagnostic* diagnostic = nullptr);
    // The same, held back without the user's consent when the file changed
    // on disk since it was loaded or saved, or can only be written in place.
    SaveStatus save(const QString& path, SaveConsent consent, Diagnostic* diagnostic);
    // What is known of the file read or last written, for the question a
    // save of it would ask.
    const FileStamp& fileStamp() const { return onDisk; }

    // The same on bytes in memory, which name no file. fromBytes changes
    // nothing when it refuses.
    bool fromBytes(const QByteArray& bytes, Diagnostic* diagnostic = nullptr);
    QByteArray toBytes() const;
    // Whether toBytes() would give exactly these bytes, found without making
    // them: cheap enough to ask after every edit of a long script.
    bool holdsBytes(const QByteArray& bytes) const;

    static int idFromFilename(const QString& name);

    bool isLine(int index) const;
    Statement* getStatement(int index, LineType type);
    const Statement* getStatement(int index, LineType type) const;

    bool addCondition(Ifcode code);
    bool addAction(Opcode code);
    bool deleteLine(int index);
    bool moveLineUp(int index);
    bool moveLineDown(int index);

    // Statement texts. Codes without a table entry give a text naming the
    // stored code, so such a statement can still be shown and kept.
    static std::string conditionString(Ifcode index);
    static std::string actionString(Opcode code);
    static std::string numTypeToString(NumType type);
    static std::string objectTypeToString(ObjectType type);

    static bool tokenize(const std::string& text, Tokens& tokens);
    static Tokens tokenizeCondition(const Statement& statement);
    static Tokens tokenizeAction(const Statement& statement);
    static void loadTokens(const Statement& statement, Tokens& tokens);
    static void unloadTokens(const Tokens& tokens, Statement& statement);

    std::int32_t id;
    QString fileName;
    Header header;
    std::vector<Line> lines;

private:
    void appendLine(const Line& line);
    // The line records the file holds: lineCount of them, as far as there
    // are lines.
    qint64 recordCount() const;
    // Reads the file named by said into the model; said gets the line saying
    // why it was refused or how much it lacked.
    bool loadFile(Diagnostic& said);
    // Reads the bytes into the model; problem gets the line saying why they
    // were refused or how much they lacked, without naming a file.
    bool parse(const QByteArray& bytes, QString& problem);

    FileStamp onDisk;
};

static_assert(sizeof(Script::Header) == Script::HEADER_SIZE, "header must match the file layout");
static_assert(sizeof(Script::Statement) == Script::STATEMENT_SIZE, "statement must match the file layout");
static_assert(sizeof(Script::Line) == Script::LINE_SIZE, "line must match the file layout");

} // namespace arcanum
