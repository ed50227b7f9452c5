// Every field of the .scr header and line records, found in the model where
// the format puts it: the bytes are built field by field at the format's
// offsets (ScrBytes), every field holding a value no other field holds. And
// whether the model, edited, still holds the bytes it was read from.
#include "ScrBytes.h"
#include "Script.h"
#include "Warnings.h"

#include <QTest>

#include <functional>

using arcanum::Script;
using namespace scrbytes;

namespace {

// Collects every field whose value the model does not hold, by name.
class Misplaced {
public:
    // Both sides are widened to qint64, so fields of different width and signedness, such as an
    // int8_t type slot and the value written for it, compare by number. Each mismatch adds one
    // entry naming the field and both values.
    template <class A, class B> void check(const QString& field, const A& held, const B& written)
    {
        if (qint64(held) != qint64(written))
            names << QString("%1 holds %2, not %3").arg(field).arg(qint64(held)).arg(qint64(written));
    }

    QStringList names;
};

void checkStatement(
    Misplaced& misplaced, const QString& name, const Script::Statement& held, const StatementFields& written)
{
    misplaced.check(name + ".code", held.code, written.code);
    for (int slot = 0; slot < Script::PARAM_SLOTS; ++slot) {
        const auto k = std::size_t(slot);
        misplaced.check(
            QString("%1.paramTypes[%2]").arg(name).arg(slot), held.paramTypes[k], written.types[k]);
        misplaced.check(
            QString("%1.paramValues[%2]").arg(name).arg(slot), held.paramValues[k], written.values[k]);
    }
}

using Edit = std::function<void(Script&)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestScriptLayout : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void everyFieldAtItsPlace();
    void holdsBytesAsWritten_data();
    void holdsBytesAsWritten();
};

void TestScriptLayout::everyFieldAtItsPlace()
{
    HeaderFields h;
    h.opaque1 = 0x11223344;
    h.opaqueBytes = { 0xA1, 0xA2, 0xA3, 0xA4 };
    // Exactly 40 characters and no NUL, so the comparison covers every byte of the description.
    h.desc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    h.opaque2 = 0x55667788;
    h.lineCount = 3;
    h.lineHighMark = 0x0BADF00D;
    h.opaque3 = 0x99AABBCC;
    QByteArray bytes = header(h);
    QList<std::array<StatementFields, 3>> written;
    for (int i = 0; i < h.lineCount; ++i) {
        written << busyStatements(i + 1, i != 1);
        bytes += line(written[i][0], written[i][1], written[i][2]);
    }

    Script script;
    arcanum::Diagnostic said;
    QVERIFY(script.fromBytes(bytes, &said));
    // The bytes hold exactly the records the count names, so fromBytes reports nothing.
    QCOMPARE(said.line, QString());
    Misplaced misplaced;
    misplaced.check("opaque1", script.header.opaque1, h.opaque1);
    for (std::size_t k = 0; k < 4; ++k)
        misplaced.check(QString("opaqueBytes[%1]").arg(k), script.header.opaqueBytes[k], h.opaqueBytes[k]);
    if (QByteArray(script.header.desc.data(), Script::DESC_SIZE) != h.desc)
        misplaced.names << "desc holds " + QString::fromLatin1(script.header.desc.data(), Script::DESC_SIZE);
    misplaced.check("opaque2", script.header.opaque2, h.opaque2);
    misplaced.check("lineCount", script.header.lineCount, h.lineCount);
    misplaced.check("lineHighMark", script.header.lineHighMark, h.lineHighMark);
    misplaced.check("opaque3", script.header.opaque3, h.opaque3);
    QCOMPARE(script.lines.size(), std::size_t(h.lineCount));
    for (int i = 0; i < h.lineCount; ++i) {
        const Script::Line& held = script.lines[std::size_t(i)];
        const QString name = QString("line %1 ").arg(i);
        checkStatement(misplaced, name + "condition", held.condition, written[i][0]);
        checkStatement(misplaced, name + "thenAction", held.thenAction, written[i][1]);
        checkStatement(misplaced, name + "elseAction", held.elseAction, written[i][2]);
    }
    // All mismatches are gathered before this one check, so a failure lists every misplaced field
    // at once.
    QVERIFY2(misplaced.names.isEmpty(), qPrintable(misplaced.names.join("; ")));
}

void TestScriptLayout::holdsBytesAsWritten_data()
{
    // Each row is an edit made after reading, and whether the model must still hold the bytes it
    // was read from.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("holds");

    QTest::newRow("as read") << Edit([](Script&) {}) << true;
    QTest::newRow("a value") << Edit([](Script& s) { ++s.lines[1].elseAction.paramValues[7]; }) << false;
    QTest::newRow("a value and back") << Edit([](Script& s) {
        const std::int32_t old = s.lines[1].elseAction.paramValues[7];
        s.lines[1].elseAction.paramValues[7] = old + 1;
        // Setting the value back to what it was leaves the model holding the bytes again: the
        // comparison is on content, not on whether an edit took place.
        s.lines[1].elseAction.paramValues[7] = old;
    }) << true;
    QTest::newRow("the last byte of the description")
        << Edit([](Script& s) { s.header.desc[39] = 'x'; }) << false;
    QTest::newRow("a line deleted") << Edit([](Script& s) { s.deleteLine(1); }) << false;
    QTest::newRow("lines moved both ways") << Edit([](Script& s) {
        s.moveLineDown(0);
        s.moveLineUp(1);
    }) << true;
    // Lines beyond the count are not written.
    QTest::newRow("a line added beyond the count") << Edit([](Script& s) {
        s.lines.push_back({});
        s.lines.back().thenAction.code = 3;
    }) << true;
    QTest::newRow("no lines, a count of zero") << Edit([](Script& s) {
        // Clearing the lines and the count leaves the 64-byte header with a count of 0, which
        // differs from the file's header and its two records.
        s.lines.clear();
        s.header.lineCount = 0;
    }) << false;
}

// Whether the model would write the bytes it was read from: exactly when
// toBytes() gives them, and never for bytes one longer or shorter.
void TestScriptLayout::holdsBytesAsWritten()
{
    QFETCH(Edit, edit);
    QFETCH(bool, holds);

    HeaderFields h;
    h.desc = "Compared";
    h.lineCount = 2;
    h.lineHighMark = 9;
    const QByteArray bytes = header(h) + busyLine(1, false) + busyLine(2, true);
    Script script;
    QVERIFY(script.fromBytes(bytes));
    edit(script);
    QCOMPARE(script.holdsBytes(bytes), holds);
    // holdsBytes must agree with comparing the whole of toBytes() with the bytes.
    QCOMPARE(script.toBytes() == bytes, holds);
    // One byte more or one byte less never matches, whatever the edit.
    QVERIFY(!script.holdsBytes(bytes + '\0'));
    QVERIFY(!script.holdsBytes(bytes.left(bytes.size() - 1)));
}

QTEST_GUILESS_MAIN(TestScriptLayout)
#include "test_script_layout.moc"
