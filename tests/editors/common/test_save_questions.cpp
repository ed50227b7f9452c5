/*
 * Exercises the save helpers that stand between an editor tab and the disk. saveAsking runs a save
 * callback, turns the SaveStatus it returns into at most one question, and calls it again with the
 * SaveConsent the user gave. saveAsAsking first gets a path from a file chooser, and
 * chooseSavePath only picks the path. Message boxes and file dialogs are answered ahead of time
 * through the test support queue, and the texts of the boxes shown are compared word for word.
 * init makes any unexpected Qt warning fail the test, and cleanup checks that every queued answer
 * was used.
 */
#include "ModalAnswer.h"
#include "SaveQuestions.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using arcanum::SaveConsent;
using arcanum::SaveStatus;

// Registers SaveStatus with Qt's meta-type system, which QTest::addColumn and QFETCH need in order
// to carry it as a column of the data tables.
Q_DECLARE_METATYPE(SaveStatus)

class TestSaveQuestions : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    // Each answer queued for a modal must have been taken by one; a leftover answer means a
    // question the test expected was never asked.
    void cleanup() { QCOMPARE(testsupport::pendingAnswers(), 0); }
    void asksOnceAndTriesAgainWithTheConsent_data();
    void asksOnceAndTriesAgainWithTheConsent();
    void nothingToAskNothingAsked();
    void failureIsShownWithTheReason();
    void oneQuestionPerSave_data();
    void oneQuestionPerSave();
    void saveAsAsksOnceOverAFileThatExists_data();
    void saveAsAsksOnceOverAFileThatExists();
    void saveAsStartsAtTheOpenFileAndAddsTheExtension_data();
    void saveAsStartsAtTheOpenFileAndAddsTheExtension();

private:
    // One temporary folder serves every slot and every data row, so files written by one row are
    // still there for the next unless a test rewrites or removes them.
    QTemporaryDir dir;
};

void TestSaveQuestions::asksOnceAndTriesAgainWithTheConsent_data()
{
    QTest::addColumn<SaveStatus>("first");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("calls");

    // The exact text the user sees is compared, so any change of wording in the question makes
    // these rows fail.
    const QString changed = "/game/data/scr/00001.scr changed on disk since it was opened. Overwrite it?";
    const QString inPlace = "The folder /game/data/scr does not take new files, so 00001.scr can only be "
                            "overwritten in place, and an interrupted write can leave it incomplete. "
                            "Overwrite it in place?";
    // Each row pairs a status with an answer: Yes leads to a second call that succeeds (2 calls,
    // saved), while No stops after the first call (1 call, not saved).
    QTest::newRow("changed on disk, Yes")
        << SaveStatus::ChangedOnDisk << QMessageBox::Yes << changed << true << 2;
    QTest::newRow("changed on disk, No")
        << SaveStatus::ChangedOnDisk << QMessageBox::No << changed << false << 1;
    QTest::newRow("no new files, Yes")
        << SaveStatus::FolderTakesNoNewFiles << QMessageBox::Yes << inPlace << true << 2;
    QTest::newRow("no new files, No")
        << SaveStatus::FolderTakesNoNewFiles << QMessageBox::No << inPlace << false << 1;
    const QString ownerOnly
        = "In the folder /game/data/scr only the owner of 00001.scr may replace it, so it "
          "can only be overwritten in place, and an interrupted write can leave it "
          "incomplete. Overwrite it in place?";
    QTest::newRow("only the owner may replace it, Yes")
        << SaveStatus::OnlyOwnerMayReplace << QMessageBox::Yes << ownerOnly << true << 2;
    QTest::newRow("only the owner may replace it, No")
        << SaveStatus::OnlyOwnerMayReplace << QMessageBox::No << ownerOnly << false << 1;
}

// A file that changes between the look before the save and the save itself:
// the save stops, asks, and goes on with the consent given.
void TestSaveQuestions::asksOnceAndTriesAgainWithTheConsent()
{
    QFETCH(SaveStatus, first);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(bool, saved);
    QFETCH(int, calls);

    QList<SaveConsent> consents;
    // Starts at the opposite of the expected result, so the comparison below only passes if
    // saveAsking actually set it.
    bool result = !saved;
    const QStringList boxes = testsupport::messageBoxesDuring(
        [&]() {
            // The empty stamp and empty question leave the status the callback returns as the only
            // reason to ask anything.
            result = saveAsking(nullptr, "/game/data/scr/00001.scr", {}, {}, { "Save", "Not saved." },
                [&](SaveConsent consent, arcanum::Diagnostic*) {
                    // Every attempt's consent is recorded, so the number of calls and the flags of
                    // the first and last attempts can be checked.
                    consents << consent;
                    // Once agreed, the same question never comes back.
                    const bool agreed = first == SaveStatus::ChangedOnDisk ? consent.overwriteChanged
                                                                           : consent.writeInPlace;
                    // Until the matching flag arrives, the fake save fails again with the same
                    // status, as a file still changed on disk would.
                    return agreed ? SaveStatus::Saved : first;
                });
        },
        answer);
    QCOMPARE(boxes, QStringList { question });
    QCOMPARE(result, saved);
    QCOMPARE(consents.size(), calls);
    // The first attempt always goes out with no consent at all.
    QVERIFY(!consents.first().overwriteChanged && !consents.first().writeInPlace);
    if (calls == 2) {
        // After Yes, only the flag the status called for is set: overwriteChanged for a file
        // changed on disk, writeInPlace for the two in-place cases, never both.
        QCOMPARE(consents.last().overwriteChanged, first == SaveStatus::ChangedOnDisk);
        QCOMPARE(consents.last().writeInPlace, first != SaveStatus::ChangedOnDisk);
    }
}

void TestSaveQuestions::nothingToAskNothingAsked()
{
    int calls = 0;
    bool saved = false;
    // modalsDuring must see no modal window of any kind, not only no message box, when the first
    // attempt succeeds.
    QCOMPARE(testsupport::modalsDuring([&]() {
        saved = saveAsking(nullptr, dir.filePath("x.mes"), {}, {}, { "Save", "Not saved." },
            [&](SaveConsent, arcanum::Diagnostic*) {
                ++calls;
                return SaveStatus::Saved;
            });
    }),
        QStringList());
    QVERIFY(saved);
    QCOMPARE(calls, 1);
}

void TestSaveQuestions::failureIsShownWithTheReason()
{
    const QString path = dir.filePath("x.mes");
    bool saved = true;
    const QStringList boxes = testsupport::messageBoxesDuring([&]() {
        // The box text is the second string with %1 replaced by the path, followed by a newline
        // and the text of the Diagnostic the callback filled in.
        saved = saveAsking(nullptr, path, {}, {}, { "Error saving file", "Could not save file to %1:" },
            [&](SaveConsent, arcanum::Diagnostic* problem) {
                *problem = arcanum::Diagnostic(path, "Cannot save " + path + ": No space left on device");
                return SaveStatus::Failed;
            });
    });
    QVERIFY(!saved);
    QCOMPARE(boxes,
        QStringList {
            "Could not save file to " + path + ":\nCannot save " + path + ": No space left on device" });
}

// The question the file on disk calls for takes the place of the tab's own,
// so that one save asks once; with nothing to say about the file, the tab's
// own question is asked.
void TestSaveQuestions::oneQuestionPerSave_data()
{
    QTest::addColumn<bool>("changedOnDisk");
    QTest::addColumn<bool>("generalQuestion");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("saved");

    // dir already exists when the data function runs, so the expected question can carry the real
    // path of one.scr.
    const QString changed = dir.filePath("one.scr") + " changed on disk since it was opened. Overwrite it?";
    // This row has both reasons to ask, and only the changed-on-disk question appears, answered
    // Yes.
    QTest::newRow("changed, Overwrite file? not asked")
        << true << true << QMessageBox::Yes << changed << true;
    QTest::newRow("changed, No") << true << true << QMessageBox::No << changed << false;
    QTest::newRow("changed, no question of the tab's own")
        << true << false << QMessageBox::Yes << changed << true;
    QTest::newRow("unchanged, Overwrite file?")
        << false << true << QMessageBox::Yes << "Overwrite file?" << true;
    QTest::newRow("unchanged, Overwrite file? No")
        << false << true << QMessageBox::No << "Overwrite file?" << false;
    // With nothing changed and no general question, no box is shown and the save goes through.
    QTest::newRow("unchanged, nothing to ask") << false << false << QMessageBox::Yes << QString() << true;
}

void TestSaveQuestions::oneQuestionPerSave()
{
    QFETCH(bool, changedOnDisk);
    QFETCH(bool, generalQuestion);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, asked);
    QFETCH(bool, saved);

    const QString path = dir.filePath("one.scr");
    QVERIFY(testsupport::writeFile(path, "read"));
    arcanum::FileStamp stamp;
    QByteArray bytes;
    // Reading the file records its stamp; writing other bytes afterwards makes the file differ
    // from that stamp, which saveGameFile is expected to notice.
    QVERIFY(arcanum::readWholeFile(path, 100, bytes, nullptr, &stamp));
    if (changedOnDisk)
        QVERIFY(testsupport::writeFile(path, "another program's"));

    bool result = !saved;
    const QStringList boxes = testsupport::messageBoxesDuring(
        [&]() {
            // The callback does a real write through saveGameFile, so the bytes on disk below show
            // whether the save happened.
            result = saveAsking(nullptr, path, stamp, generalQuestion ? overwriteQuestion() : SaveQuestion {},
                { "Save", "Not saved." }, [&](SaveConsent consent, arcanum::Diagnostic* problem) {
                    return arcanum::saveGameFile(path, "saved", stamp, consent, problem);
                });
        },
        answer);
    QCOMPARE(boxes, asked.isEmpty() ? QStringList() : QStringList { asked });
    QCOMPARE(result, saved);
    const QByteArray left = changedOnDisk ? "another program's" : "read";
    // A refused save leaves whatever was on disk: the other program's bytes if it changed the
    // file, otherwise the bytes first read.
    QCOMPARE(testsupport::readFile(path), saved ? QByteArray("saved") : left);
}

// The chooser leaves the question about a file that exists to the save, so
// that the save over the open file asks only what the file calls for.
void TestSaveQuestions::saveAsAsksOnceOverAFileThatExists_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("changedOnDisk");
    QTest::addColumn<QString>("asked");

    // A new file asks nothing. Replacing another existing file, or the unchanged open file, asks
    // the chooser's replace question. Only the changed open file gets the changed-on-disk question
    // in its place.
    QTest::newRow("a new file") << "copy.dlg" << false << QString();
    QTest::newRow("another file") << "other.dlg" << false
                                  << "other.dlg already exists.\nDo you want to replace it?";
    QTest::newRow("the open file") << "open.dlg" << false
                                   << "open.dlg already exists.\nDo you want to replace it?";
    QTest::newRow("the open file, changed on disk")
        << "open.dlg" << true
        << dir.filePath("open.dlg") + " changed on disk since it was opened. Overwrite it?";
}

void TestSaveQuestions::saveAsAsksOnceOverAFileThatExists()
{
    QFETCH(QString, target);
    QFETCH(bool, changedOnDisk);
    QFETCH(QString, asked);

    const QString open = dir.filePath("open.dlg");
    QVERIFY(testsupport::writeFile(open, "read"));
    QVERIFY(testsupport::writeFile(dir.filePath("other.dlg"), "other"));
    // copy.dlg is removed so the new-file row starts without it, even if an earlier run of this
    // slot wrote it.
    QFile::remove(dir.filePath("copy.dlg"));
    arcanum::FileStamp stamp;
    QByteArray bytes;
    QVERIFY(arcanum::readWholeFile(open, 100, bytes, nullptr, &stamp));
    if (changedOnDisk)
        QVERIFY(testsupport::writeFile(open, "another program's"));

    const QString path = dir.filePath(target);
    // Queues the path the next file dialog returns, standing in for the user's choice.
    testsupport::answerFileDialog(path);
    QString saved;
    const QStringList boxes = testsupport::messageBoxesDuring(
        [&]() {
            // The braces hold the chooser's title, the path it starts from, its filter and the
            // extension to add.
            saved = saveAsAsking(nullptr, { "Save file", open, "Arcanum Dialogue files (*.dlg)", "dlg" },
                stamp, { "Error saving file", "Could not save %1." },
                [&](const QString& to, SaveConsent consent, arcanum::Diagnostic* problem) {
                    return arcanum::saveGameFile(to, "saved", stamp, consent, problem);
                });
        },
        QMessageBox::Yes);
    QCOMPARE(boxes, asked.isEmpty() ? QStringList() : QStringList { asked });
    // saveAsAsking returns the path it saved to; every row answers Yes, so each ends with "saved"
    // in the target.
    QCOMPARE(saved, path);
    QCOMPARE(testsupport::readFile(path), QByteArray("saved"));
}

void TestSaveQuestions::saveAsStartsAtTheOpenFileAndAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // A name typed without an extension gets the chooser's ".pro" appended; one typed with its own
    // extension is left alone.
    QTest::newRow("no extension typed") << "005031_copy"
                                        << "005031_copy.pro";
    QTest::newRow("own extension kept") << "005031_copy.bak"
                                        << "005031_copy.bak";
}

void TestSaveQuestions::saveAsStartsAtTheOpenFileAndAddsTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    const QString open = dir.filePath("005031.pro");
    QVERIFY(testsupport::writeFile(open, "proto"));
    testsupport::ChooserStart start;
    // start receives the folder and file name the chooser opened with, which are checked below to
    // be those of the open file.
    testsupport::answerFileDialog(dir.filePath(typed), &start);
    const QString chosen = chooseSavePath(nullptr, { "Save Proto", open, "Arcanum Proto (*.pro)", "pro" });
    QCOMPARE(start.folder, dir.path());
    QCOMPARE(start.name, QString("005031.pro"));
    QCOMPARE(chosen, dir.filePath(saved));
}

QTEST_MAIN(TestSaveQuestions)
#include "test_save_questions.moc"
