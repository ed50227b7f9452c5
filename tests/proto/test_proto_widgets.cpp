/*
 * Checks how HexWidget lays out bytes in its "table" child and what its "labelPos" and "label"
 * children show. Each test builds a widget, feeds it bytes through setData with a base offset,
 * then reads the table and labels back by object name. The position label is expected to show the
 * base plus the current cell's index as eight lower-case hex digits, and to go empty when nothing
 * is selected.
 */
#include "HexWidget.h"

#include <QEvent>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <numeric>
#include <vector>

namespace {

template <class T> T* child(QWidget& parent, const char* name)
{
    // qFatal stops the whole run when a child is absent, so the tests never dereference a null
    // child.
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

std::vector<unsigned char> countingBytes(int length, int first = 0)
{
    std::vector<unsigned char> bytes(std::size_t(length), 0);
    // The fill counts in unsigned char, so it wraps from ff to 00. Starting at 0xF6, index 9 is ff
    // and index 10 is 00.
    std::iota(bytes.begin(), bytes.end(), (unsigned char)first);
    return bytes;
}

} // namespace

class TestProtoWidgets : public QObject {
    Q_OBJECT

private slots:
    void hexCells_data();
    void hexCells();
    void hexNewDataReplacesOld();
    void hexLanguageChangeRestoresFormTexts();
};

void TestProtoWidgets::hexCells_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<unsigned>("base");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lastRowCells");
    QTest::addColumn<QString>("lastCellPosition");

    // With 20 cells a row, 30 bytes make a full row plus 10 cells. The last byte, index 29 at base
    // 6, sits at 6 + 29 = 35, printed as 00000023.
    QTest::newRow("header unknown1") << 30 << 6u << 2 << 10 << "00000023";
    QTest::newRow("header unknown2") << 12 << 40u << 1 << 12 << "00000033";
    QTest::newRow("wall body") << 321 << 56u << 17 << 1 << "00000178";
    // Exactly 20 bytes still give a second, empty row, and no bytes still give one row.
    QTest::newRow("full row") << 20 << 0u << 2 << 0 << "00000013";
    QTest::newRow("nothing") << 0 << 0u << 1 << 0 << "";
}

void TestProtoWidgets::hexCells()
{
    QFETCH(int, length);
    QFETCH(unsigned, base);
    QFETCH(int, rows);
    QFETCH(int, lastRowCells);
    QFETCH(QString, lastCellPosition);

    HexWidget hex;
    auto* table = child<QTableWidget>(hex, "table");
    auto* position = child<QLabel>(hex, "labelPos");
    QCOMPARE(position->text(), QString());

    const std::vector<unsigned char> bytes = countingBytes(length, 0xF6);
    hex.setData(bytes.data(), bytes.size(), base);
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->columnCount(), 20);
    int cellsInLastRow = 0;
    for (int column = 0; column < 20; ++column)
        cellsInLastRow += table->item(rows - 1, column) != nullptr;
    QCOMPARE(cellsInLastRow, lastRowCells);

    // Two lower-case digits per byte, 0x100 wrapping to 00 after ff.
    if (length > 10) {
        QCOMPARE(table->item(0, 0)->text(), QString("f6"));
        QCOMPARE(table->item(0, 9)->text(), QString("ff"));
        QCOMPARE(table->item(0, 10)->text(), QString("00"));
    }
    if (length == 0)
        return;
    const int last = length - 1;
    // The last byte's row and column are its index divided by 20 and its index modulo 20.
    table->setCurrentCell(last / 20, last % 20);
    QCOMPARE(position->text(), lastCellPosition);
    table->clearSelection();
    QCOMPARE(position->text(), QString());
}

void TestProtoWidgets::hexNewDataReplacesOld()
{
    HexWidget hex;
    auto* table = child<QTableWidget>(hex, "table");
    hex.setLabel("Unknown1 [0x0006 - 0x0023]");
    const std::vector<unsigned char> first = countingBytes(30);
    hex.setData(first.data(), first.size(), 6);
    table->setCurrentCell(1, 0);
    // Cell (1, 0) is index 20, and at base 6 that is 26, printed as 0000001a.
    QCOMPARE(child<QLabel>(hex, "labelPos")->text(), QString("0000001a"));

    const std::vector<unsigned char> second = countingBytes(3, 0x0a);
    hex.setData(second.data(), second.size(), 40);
    QCOMPARE(table->rowCount(), 1);
    // The second fill starts at 0x0a, so its third byte is 0c and its fourth cell holds no item.
    QCOMPARE(table->item(0, 2)->text(), QString("0c"));
    QVERIFY(!table->item(0, 3));
    QCOMPARE(child<QLabel>(hex, "label")->text(), QString("Unknown1 [0x0006 - 0x0023]"));
    table->setCurrentCell(0, 1);
    // The base changed to 40, so cell (0, 1) is 40 + 1 = 41, printed as 00000029.
    QCOMPARE(child<QLabel>(hex, "labelPos")->text(), QString("00000029"));
}

void TestProtoWidgets::hexLanguageChangeRestoresFormTexts()
{
    HexWidget hex;
    hex.setLabel("Unknown2");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&hex, &change);
    // After a language change both labels show the form's own texts, and the text given to
    // setLabel is gone.
    QCOMPARE(child<QLabel>(hex, "label")->text(), QString("Unknown"));
    QCOMPARE(child<QLabel>(hex, "labelPos")->text(), QString("Pos"));
}

QTEST_MAIN(TestProtoWidgets)
#include "test_proto_widgets.moc"
