#include "Warnings.h"

#include <QTest>

// Not a test of the editor: a Qt Test program whose skips are known, run by
// scripts/test-skip-summary.sh through the same runner as the suite. It fails
// only when TOMEWICK_FIXTURE_FAIL is set, to show that a failure still fails
// the run after its skips are counted.
class SkipFixture : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }

    void passes() { QVERIFY(true); }

    void skipsEachRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1;
        QTest::newRow("second (with brackets)") << 2;
    }

    void skipsEachRow()
    {
        QFETCH(int, row);
        QVERIFY(row > 0);
        QSKIP("the fixture lacks a resource");
    }

    void skipsWhole() { QSKIP("the fixture lacks another resource"); }

    void failsWhenAsked() { QVERIFY2(qEnvironmentVariableIsEmpty("TOMEWICK_FIXTURE_FAIL"), "asked to fail"); }
};

QTEST_GUILESS_MAIN(SkipFixture)
#include "skip_fixture.moc"
