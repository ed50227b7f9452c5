#include "ByteReader.h"
#include "Warnings.h"

#include <QByteArray>
#include <QTest>

#include <cstdint>

using arcanum::ByteReader;

Q_DECLARE_METATYPE(ByteReader::ShortData)

class TestByteReader : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void readsWhatIsThere_data();
    void readsWhatIsThere();
    void shortRead_data();
    void shortRead();
    void takeNeverMakesBytesUp();
};

void TestByteReader::readsWhatIsThere_data()
{
    QTest::addColumn<ByteReader::ShortData>("shortData");
    QTest::newRow("refusing") << ByteReader::RefuseShortData;
    QTest::newRow("zero-filling") << ByteReader::ZeroFillShortData;
}

// Values come whole and in order, little-endian, up to the last byte.
void TestByteReader::readsWhatIsThere()
{
    QFETCH(ByteReader::ShortData, shortData);
    const QByteArray bytes("\x01\x02\x03\x04\x05\x06\x07", 7);
    ByteReader in(bytes.constData(), std::size_t(bytes.size()), shortData);
    std::uint32_t word = 0;
    std::uint16_t half = 0;
    std::uint8_t byte = 0;
    QVERIFY(in.read(word) && in.read(half) && in.read(byte));
    QCOMPARE(word, 0x04030201u);
    QCOMPARE(half, std::uint16_t(0x0605));
    QCOMPARE(byte, std::uint8_t(7));
    QCOMPARE(in.tell(), std::size_t(7));
    QCOMPARE(in.remaining(), std::size_t(0));
    QVERIFY(in.read(&word, 0));
    QVERIFY(!in.ranShort());
}

void TestByteReader::shortRead_data()
{
    QTest::addColumn<ByteReader::ShortData>("shortData");
    QTest::addColumn<int>("skip");
    QTest::addColumn<QByteArray>("got");
    QTest::addColumn<int>("position");

    // Four bytes wanted where fewer are left; the destination held 'x'.
    QTest::newRow("refused, two left") << ByteReader::RefuseShortData << 3 << QByteArray("xxxx") << 3;
    QTest::newRow("refused, none left") << ByteReader::RefuseShortData << 5 << QByteArray("xxxx") << 5;
    QTest::newRow("zero-filled, two left")
        << ByteReader::ZeroFillShortData << 3 << QByteArray("de\0\0", 4) << 5;
    QTest::newRow("zero-filled, none left") << ByteReader::ZeroFillShortData << 5 << QByteArray(4, '\0') << 5;
}

// A refused read leaves the destination and the position as they were, so the
// caller can say what was wanted where; a zero-filled one takes what is left
// and ends at the end. Either way the reader remembers it ran short.
void TestByteReader::shortRead()
{
    QFETCH(ByteReader::ShortData, shortData);
    QFETCH(int, skip);
    QFETCH(QByteArray, got);
    QFETCH(int, position);

    const QByteArray bytes("abcde");
    ByteReader in(bytes.constData(), std::size_t(bytes.size()), shortData);
    QByteArray skipped(skip, '\0');
    QVERIFY(in.read(skipped.data(), std::size_t(skip)));
    QByteArray destination("xxxx");
    QVERIFY(!in.read(destination.data(), 4));
    QCOMPARE(destination, got);
    QCOMPARE(in.tell(), std::size_t(position));
    QVERIFY(in.ranShort());
}

void TestByteReader::takeNeverMakesBytesUp()
{
    const QByteArray bytes("abcde");
    ByteReader in(bytes.constData(), std::size_t(bytes.size()), ByteReader::ZeroFillShortData);
    const std::uint8_t* block = in.take(2);
    QCOMPARE(static_cast<const void*>(block), static_cast<const void*>(bytes.constData()));
    QVERIFY(!in.take(4));
    QCOMPARE(in.tell(), std::size_t(2));
    QVERIFY(in.ranShort());
    QCOMPARE(static_cast<const void*>(in.take(3)), static_cast<const void*>(bytes.constData() + 2));
}

QTEST_GUILESS_MAIN(TestByteReader)
#include "test_bytereader.moc"
