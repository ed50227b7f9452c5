// Dialogue files that are not what they seem stay bounded: what is not a
// regular file of a sane size is refused before it is read, lines go to
// their places in n log n with the order that inserting them one by one
// gives, and every PC line number is shown under at most one NPC line.
#include "DialogueBytes.h"
#include "DialogueFileNew.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using arcanum::DialogueFileNew;
using dialogue_bytes::fromBytes;

namespace {

// The lines' texts in list order; each line's text is its place in the file.
template <class LinePtr> QStringList texts(const QList<LinePtr>& lines)
{
    QStringList out;
    for (const LinePtr& line : lines)
        out << line->text;
    return out;
}

// PC lines numbered numbers, in file order, each with its place as text.
QByteArray pcFile(const QList<int>& numbers)
{
    QByteArray out;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        out += "\t{" + QByteArray::number(numbers[i]) + "}{" + QByteArray::number(i) + "}{}{1}{}{1}{}\r\n";
    return out;
}

// What inserting the lines one by one at their clamped positions gives.
QStringList insertedOneByOne(const QList<int>& numbers)
{
    QStringList out;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        out.insert(std::clamp<qsizetype>(numbers[i], 0, out.size()), QString::number(i));
    return out;
}

DialogueFileNew::NPCLinePtr npcLine(int number)
{
    // Only the number counts for responseLines(). The six field strings just fill the constructor.
    return DialogueFileNew::NPCLinePtr(new DialogueFileNew::NPCLine(number, { "", "", "", "", "", "" }, {}));
}

DialogueFileNew::PCLinePtr pcLine(int number)
{
    // Only the number is varied. The fixed field strings are the same for every PC line these
    // tests build.
    return DialogueFileNew::PCLinePtr(new DialogueFileNew::PCLine(number, { "", "", "1", "", "0", "" }, {}));
}

} // namespace

class TestDialogueFileBounds : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before each test function, so this setup holds for every row. The ignoreMessage
    // calls below declare the warnings each case expects.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void refusesWhatIsNotADialogueFile();
    void placesLinesAsInsertingOneByOne_data();
    void placesLinesAsInsertingOneByOne();
    void responseLinesShowEachNumberOnce_data();
    void responseLinesShowEachNumberOnce();
    void numbersAtThe32BitEdges_data();
    void numbersAtThe32BitEdges();
};

void TestDialogueFileBounds::refusesWhatIsNotADialogueFile()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.dlg");
    QVERIFY(testsupport::makeFifo(fifo));
    const QString large = dir.filePath("large.dlg");
    // The size is one byte over the limit, so the refusal sits exactly at its edge.
    QVERIFY(testsupport::makeSparseFile(large, arcanum::MAX_TEXT_FILE_SIZE + 1));
    const QList<QPair<QString, QString>> refused {
        { dir.path(), "Cannot read " + dir.path() + ": it is a folder" },
        { fifo, "Cannot read " + fifo + ": it is a FIFO" },
        { large,
            QString("Cannot read %1: %2 bytes is more than this kind of file can hold (%3)")
                .arg(large)
                .arg(arcanum::MAX_TEXT_FILE_SIZE + 1)
                .arg(arcanum::MAX_TEXT_FILE_SIZE) },
    };
    // Each refusal must be both logged as a warning and returned in the Diagnostic with the same
    // text. It must also leave both line lists empty.
    for (const auto& [path, line] : refused) {
        DialogueFileNew model(new QFile(path));
        // If the expected warning is never emitted, QTest reports a failure, so this also checks
        // that the warning is logged.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
        arcanum::Diagnostic said;
        QVERIFY(!model.load(&said));
        QCOMPARE(said.line, line);
        QVERIFY(model.npcLines.isEmpty() && model.pcLines.isEmpty());
    }
}

void TestDialogueFileBounds::placesLinesAsInsertingOneByOne_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("ascending") << QList<int> { 1, 2, 3, 10 };
    QTest::newRow("descending") << QList<int> { 30, 20, 10 };
    QTest::newRow("five then one") << QList<int> { 5, 1 };
    QTest::newRow("zero to front") << QList<int> { 3, 4, 0 };
    QTest::newRow("negative") << QList<int> { 3, -2, INT_MIN, 1 };
    QTest::newRow("the same number") << QList<int> { 1, 1, 1, 0, 0 };
    QTest::newRow("extremes") << QList<int> { INT_MAX, INT_MIN, INT_MAX, 0 };

    // The fixed seed keeps the random rows the same on every run. bounded(-2, range) yields -2 up
    // to range-1, so negatives and repeated numbers are frequent.
    QRandomGenerator random(42);
    for (const int range : { 3, 10, 100 }) {
        QList<int> numbers;
        for (int i = 0; i < 2000; ++i)
            numbers << random.bounded(-2, range);
        QTest::newRow(qPrintable(QString("random below %1").arg(range))) << numbers;
    }
    // As a hostile file has them: many lines, low numbers.
    QList<int> lowNumbers;
    // There are 20000 lines but only ten distinct numbers. Most lines therefore land among equal
    // numbers, which is where the one-by-one order matters most.
    for (int i = 0; i < 20000; ++i)
        lowNumbers << i % 10 + 1;
    QTest::newRow("20000 lines numbered 1 to 10") << lowNumbers;
}

void TestDialogueFileBounds::placesLinesAsInsertingOneByOne()
{
    QFETCH(QList<int>, numbers);
    const auto model = fromBytes(pcFile(numbers));
    QCOMPARE(texts(model->pcLines), insertedOneByOne(numbers));
}

void TestDialogueFileBounds::responseLinesShowEachNumberOnce_data()
{
    QTest::addColumn<QList<int>>("npc");
    QTest::addColumn<QList<int>>("pc");
    QTest::addColumn<QList<QList<int>>>("responses");

    // NPC line i shows PC numbers strictly between its number and that of NPC line i+1, with the
    // ranges taken in list order. A descending pair gives an empty range, and the last NPC line
    // shows nothing.
    QTest::newRow("answers up to the next NPC line")
        << QList<int> { 10, 20 } << QList<int> { 11, 12, 20, 25 } << QList<QList<int>> { { 11, 12 }, {} };
    QTest::newRow("in PC list order")
        << QList<int> { 0, 10 } << QList<int> { 7, 2, 5 } << QList<QList<int>> { { 7, 2, 5 }, {} };
    QTest::newRow("descending NPC lines")
        << QList<int> { 30, 20, 10 } << QList<int> { 15, 25 } << QList<QList<int>> { {}, {}, {} };
    QTest::newRow("overlapping ranges: the NPC line highest below") << QList<int> { 10, 50, 20,
        30 } << QList<int> { 11, 21, 25, 35, 45 } << QList<QList<int>> { { 11, 35, 45 }, {}, { 21, 25 }, {} };
    QTest::newRow("equal ranges: the first")
        << QList<int> { 0, 10, 0, 10 } << QList<int> { 5 } << QList<QList<int>> { { 5 }, {}, {}, {} };
    QTest::newRow("a number once") << QList<int> { 0, 10 } << QList<int> { 5, 3, 5, 3 }
                                   << QList<QList<int>> { { 5, 3 }, {} };
    // Here -3 lies between -5 and -1, yet the row expects it to be shown under neither line.
    QTest::newRow("next line numbered -1")
        << QList<int> { -5, -1 } << QList<int> { -3 } << QList<QList<int>> { {}, {} };
    QTest::newRow("widest range") << QList<int> { INT_MIN, INT_MAX } << QList<int> { INT_MIN, 0, INT_MAX }
                                  << QList<QList<int>> { { 0 }, {} };
}

void TestDialogueFileBounds::responseLinesShowEachNumberOnce()
{
    QFETCH(QList<int>, npc);
    QFETCH(QList<int>, pc);
    QFETCH(QList<QList<int>>, responses);

    // No file is given. The lines are filled in directly, without load().
    DialogueFileNew model(nullptr);
    for (const int number : npc)
        model.npcLines << npcLine(number);
    for (const int number : pc)
        model.pcLines << pcLine(number);
    const DialogueFileNew::ResponseLines found = model.responseLines();
    // The result is laid out flat. NPC line i's numbers are numbers[offsets[i], offsets[i+1]), so
    // there is one offset more than there are NPC lines.
    QCOMPARE(found.offsets.size(), size_t(npc.size()) + 1);
    QList<QList<int>> shown;
    for (qsizetype i = 0; i < npc.size(); ++i)
        shown << QList<int>(found.numbers.begin() + found.offsets[size_t(i)],
            found.numbers.begin() + found.offsets[size_t(i) + 1]);
    QCOMPARE(shown, responses);
}

void TestDialogueFileBounds::numbersAtThe32BitEdges_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("warning");

    // Line numbers, intelligence and responses are 32-bit signed numbers in
    // text; one that is not is kept as written, never wrapped round. Each file
    // is written as the model writes it, so it must come back byte for byte.
    const QByteArray end("\r\n\r\n");
    const QString unparsed("Index could not be parsed: string was %1");
    // These are in range for a 32-bit int, so they load with no warning.
    for (const char* number : { "2147483647", "-2147483648", "0", "1" })
        QTest::addRow("line %s", number) << "{" + QByteArray(number) + "}{a}{}{}{}{}{}" + end << QString();
    // These are just past 32 bits. Each one warns, and the line is not loaded, as checked further
    // down.
    for (const char* number : { "2147483648", "4294967295", "-2147483649" })
        QTest::addRow("line %s", number)
            << "{" + QByteArray(number) + "}{a}{}{}{}{}{}" + end << unparsed.arg(number);
    // Intelligence and response values outside 32 bits give no warning here. The line still loads
    // and is written back unchanged.
    for (const char* number : { "2147483647", "-2147483648", "2147483648", "4294967295" }) {
        QTest::addRow("intelligence %s", number)
            << "\t{1}{a}{}{" + QByteArray(number) + "}{}{2}{}" + end << QString();
        QTest::addRow("PC response %s", number)
            << "\t{1}{a}{}{5}{}{" + QByteArray(number) + "}{}" + end << QString();
        QTest::addRow("NPC response %s", number)
            << "{1}{a}{}{}{}{" + QByteArray(number) + "}{}" + end << QString();
    }
}

void TestDialogueFileBounds::numbersAtThe32BitEdges()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, warning);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const auto model = fromBytes(file);
    // Writing the loaded model back must reproduce the input byte for byte. This shows that
    // out-of-range numbers are kept as written rather than wrapped.
    QCOMPARE(dialogue_bytes::toBytes(*model), file);
    // A file that loads cleanly holds exactly one line. A line number that could not be parsed
    // leaves the model with none.
    QCOMPARE(model->npcLines.size() + model->pcLines.size(), qsizetype(warning.isEmpty() ? 1 : 0));
}

QTEST_GUILESS_MAIN(TestDialogueFileBounds)
#include "test_dialogue_file_bounds.moc"
