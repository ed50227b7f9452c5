#include "HexWidget.h"
#include "ProtoArtIndex.h"
#include "ProtoArtWidget.h"
#include "Warnings.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <numeric>
#include <vector>

// The two small views of the Proto tab that show numbers the model keeps: the
// hex view of uninterpreted bytes and the art number editor.

using arcanum::Proto;

namespace {

using testsupport::child;

std::vector<unsigned char> countingBytes(int length, int first = 0)
{
    std::vector<unsigned char> bytes(std::size_t(length), 0);
    std::iota(bytes.begin(), bytes.end(), (unsigned char)first);
    return bytes;
}

} // namespace

class TestProtoHexArt : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void hexCells_data();
    void hexCells();
    void hexNewDataReplacesOld();
    void hexLanguageChangeRestoresFormTexts();

    void artNumberDecode_data();
    void artNumberDecode();
    void artNumberEditor();
};

void TestProtoHexArt::hexCells_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<unsigned>("base");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lastRowCells");
    QTest::addColumn<QString>("lastCellPosition");

    QTest::newRow("header unknown1") << 30 << 6u << 2 << 10 << "00000023";
    QTest::newRow("header unknown2") << 12 << 40u << 1 << 12 << "00000033";
    QTest::newRow("wall body") << 321 << 56u << 17 << 1 << "00000178";
    QTest::newRow("full row") << 20 << 0u << 2 << 0 << "00000013";
    QTest::newRow("nothing") << 0 << 0u << 1 << 0 << "";
}

void TestProtoHexArt::hexCells()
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
    table->setCurrentCell(last / 20, last % 20);
    QCOMPARE(position->text(), lastCellPosition);
    table->clearSelection();
    QCOMPARE(position->text(), QString());
}

void TestProtoHexArt::hexNewDataReplacesOld()
{
    HexWidget hex;
    auto* table = child<QTableWidget>(hex, "table");
    hex.setLabel("Unknown1 [0x0006 - 0x0023]");
    const std::vector<unsigned char> first = countingBytes(30);
    hex.setData(first.data(), first.size(), 6);
    table->setCurrentCell(1, 0);
    QCOMPARE(child<QLabel>(hex, "labelPos")->text(), QString("0000001a"));

    const std::vector<unsigned char> second = countingBytes(3, 0x0a);
    hex.setData(second.data(), second.size(), 40);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->text(), QString("0c"));
    QVERIFY(!table->item(0, 3));
    QCOMPARE(child<QLabel>(hex, "label")->text(), QString("Unknown1 [0x0006 - 0x0023]"));
    table->setCurrentCell(0, 1);
    QCOMPARE(child<QLabel>(hex, "labelPos")->text(), QString("00000029"));
}

void TestProtoHexArt::hexLanguageChangeRestoresFormTexts()
{
    HexWidget hex;
    hex.setLabel("Unknown2");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&hex, &change);
    QCOMPARE(child<QLabel>(hex, "label")->text(), QString("Unknown"));
    QCOMPARE(child<QLabel>(hex, "labelPos")->text(), QString("Pos"));
}

void TestProtoHexArt::artNumberDecode_data()
{
    QTest::addColumn<unsigned>("art");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<bool>("hasArt");
    QTest::addColumn<bool>("isItemArt");
    QTest::addColumn<unsigned>("kindIndex"); // weapon or cloth index
    QTest::addColumn<unsigned>("imageBase");
    QTest::addColumn<unsigned>("imageOffset");
    QTest::addColumn<unsigned>("palette");

    QTest::newRow("no art") << 0u << 5 << false << false << 0u << 0u << 0u << 0u;
    QTest::newRow("not item art") << 0x12345678u << 5 << true << false << 0u << 0u << 0u << 0u;
    QTest::newRow("boomerang") << 0x60020040u << 5 << true << true << 0u << 20u << 1u << 0u;
    QTest::newRow("staff") << 0x61FE0370u << 5 << true << true << 9u << 260u << 255u << 3u;
    QTest::newRow("weapon of no known kind") << 0x60000001u << 5 << true << true << 0u << 0u << 0u << 0u;
    QTest::newRow("locket") << 0x60018012u << 7 << true << true << 13u << 2800u << 0u << 1u;
    QTest::newRow("food") << 0x60000032u << 9 << true << true << 0u << 4000u << 0u << 3u;
    QTest::newRow("projectile") << 0x60040000u << 4 << true << true << 0u << 8888u << 2u << 0u;
}

void TestProtoHexArt::artNumberDecode()
{
    QFETCH(unsigned, art);
    QFETCH(int, itemType);
    QFETCH(bool, hasArt);
    QFETCH(bool, isItemArt);
    QFETCH(unsigned, kindIndex);
    QFETCH(unsigned, imageBase);
    QFETCH(unsigned, imageOffset);
    QFETCH(unsigned, palette);

    Proto::ArtIndex index(art, Proto::ItemType(itemType));
    index.decode();
    QCOMPARE(index.hasArt, hasArt);
    QCOMPARE(index.isItemArt, isItemArt);
    QCOMPARE(itemType == 7 ? index.clothIndex : index.weaponIndex, kindIndex);
    QCOMPARE(index.imageBase, imageBase);
    QCOMPARE(index.imageOffset, imageOffset);
    QCOMPARE(index.palette, palette);

    // Encoding gives the number back; new parts change only their own bits.
    index.encode();
    QCOMPARE(index.art, art);
    index.imageOffset = 0x5A;
    index.palette = 2;
    index.encode();
    if (isItemArt)
        QCOMPARE(index.art, (art & ~0x01FE0030u) | (0x5Au << 17) | (2u << 4));
    else
        QCOMPARE(index.art, art);
}

void TestProtoHexArt::artNumberEditor()
{
    ProtoArtWidget widget;
    QSignalSpy edits(&widget, &ProtoArtWidget::beenEdited);
    auto* offset = child<QSpinBox>(widget, "spinImageOffset");
    auto* palette = child<QComboBox>(widget, "comboPalette");

    widget.setArt(0x12345678u, "Art", Proto::ITEM_WEAPON);
    QVERIFY(!child<QCheckBox>(widget, "check")->isChecked());
    QVERIFY(!offset->isVisibleTo(&widget));
    QCOMPARE(widget.getArt(), 0x12345678u);

    widget.setArt(0x60060200u, "Weapon art", Proto::ITEM_WEAPON);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(child<QCheckBox>(widget, "check")->text(), QString("Weapon art"));
    QVERIFY(child<QCheckBox>(widget, "check")->isChecked());
    QVERIFY(offset->isVisibleTo(&widget));
    QCOMPARE(child<QLineEdit>(widget, "editGroup")->text(), QString("Bow"));
    QCOMPARE(child<QLineEdit>(widget, "editImageBase")->text(), QString("160"));
    QCOMPARE(offset->value(), 3);
    QCOMPARE(palette->currentIndex(), 0);
    QCOMPARE(widget.getArt(), 0x60060200u);

    // The image offset has eight bits in the number; the editor offers no more.
    offset->setValue(300);
    QCOMPARE(offset->value(), 255);
    palette->setCurrentIndex(3);
    QCOMPARE(edits.count(), 2);
    QCOMPARE(widget.getArt(), 0x61FE0230u);
}

QTEST_MAIN(TestProtoHexArt)
#include "test_proto_hex_art.moc"
