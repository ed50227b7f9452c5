/*
 * Checks that guarded hands back whatever its job returns and leaves the Diagnostic to the job. It
 * also checks that an exception escaping the job becomes the given failure value, with the line
 * set to the prefix followed by the exception's what() text.
 */
#include "Diagnostic.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QTest>

#include <new>
#include <stdexcept>

using arcanum::Diagnostic;
using arcanum::guarded;
using arcanum::SaveStatus;

class TestDiagnostic : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void guardedPassesOnWhatTheJobReturns();
    void guardedTurnsAnEscapingExceptionIntoTheFailure();
};

void TestDiagnostic::guardedPassesOnWhatTheJobReturns()
{
    Diagnostic said(QStringLiteral("a.mes"));
    QCOMPARE(guarded(said, QStringLiteral("Cannot save a.mes: "), SaveStatus::Failed,
                 [] { return SaveStatus::ChangedOnDisk; }),
        SaveStatus::ChangedOnDisk);
    // A job that returns normally, without touching the Diagnostic, leaves it empty.
    QVERIFY(said.isEmpty());
    // With an empty prefix and a bool result; the line the job writes survives the return.
    QVERIFY(guarded(said, QString(), false, [&] {
        said.line = QStringLiteral("read only in part");
        return true;
    }));
    QCOMPARE(said.line, "read only in part");
}

// Memory running out half-way through a large file ends the job as a failure
// with one line, rather than ending the program.
void TestDiagnostic::guardedTurnsAnEscapingExceptionIntoTheFailure()
{
    Diagnostic said(QStringLiteral("big.art"), QStringLiteral("an earlier line"));
    const SaveStatus status = guarded(said, QStringLiteral("Cannot save big.art: "), SaveStatus::Failed,
        []() -> SaveStatus { throw std::bad_alloc(); });
    QCOMPARE(status, SaveStatus::Failed);
    QCOMPARE(said.path, "big.art");
    // The path given at construction stays, while the earlier line is replaced rather than
    // appended to.
    QCOMPARE(said.line, "Cannot save big.art: " + QString::fromLocal8Bit(std::bad_alloc().what()));

    QVERIFY(!guarded(said, QString(), false, []() -> bool { throw std::length_error("vector too long"); }));
    // An empty prefix leaves just the exception's own text.
    QCOMPARE(said.line, "vector too long");
}

QTEST_GUILESS_MAIN(TestDiagnostic)
#include "test_diagnostic.moc"
