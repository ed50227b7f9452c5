#include "ModalAnswer.h"
#include "SaveQuestions.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using arcanum::SaveConsent;
using arcanum::SaveStatus;

Q_DECLARE_METATYPE(SaveStatus)

class TestSaveQuestions : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void cleanup() { QCOMPARE(testsupport::pendingAnswers(), 0); }
    void asksOnceAndTriesAgainWithTheConsent_data();
    void asksOnceAndTriesAgainWithTheConsent();
    void nothingToAskNothingAsked();
    void saveAsStartsAtTheOpenFileAndAddsTheExtension_data();
    void saveAsStartsAtTheOpenFileAndAddsTheExtension();

private:
    QTemporaryDir dir;
};

void TestSaveQuestions::asksOnceAndTriesAgainWithTheConsent_data()
{
    QTest::addColumn<SaveStatus>("first");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<SaveStatus>("result");
    QTest::addColumn<int>("calls");

    const QString changed = "/game/data/scr/00001.scr changed on disk since it was opened. Overwrite it?";
    const QString inPlace = "The folder /game/data/scr does not take new files, so 00001.scr can only be "
                            "overwritten in place, and an interrupted write can leave it incomplete. "
                            "Overwrite it in place?";
    QTest::newRow("changed on disk, Yes")
        << SaveStatus::ChangedOnDisk << QMessageBox::Yes << changed << SaveStatus::Saved << 2;
    QTest::newRow("changed on disk, No")
        << SaveStatus::ChangedOnDisk << QMessageBox::No << changed << SaveStatus::ChangedOnDisk << 1;
    QTest::newRow("no new files, Yes")
        << SaveStatus::FolderTakesNoNewFiles << QMessageBox::Yes << inPlace << SaveStatus::Saved << 2;
    QTest::newRow("no new files, No") << SaveStatus::FolderTakesNoNewFiles << QMessageBox::No << inPlace
                                      << SaveStatus::FolderTakesNoNewFiles << 1;
}

void TestSaveQuestions::asksOnceAndTriesAgainWithTheConsent()
{
    QFETCH(SaveStatus, first);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(SaveStatus, result);
    QFETCH(int, calls);

    QList<SaveConsent> consents;
    SaveStatus status = SaveStatus::Failed;
    const QStringList boxes = testsupport::messageBoxesDuring(
        [&]() {
            status = saveAsking("/game/data/scr/00001.scr", [&](SaveConsent consent) {
                consents << consent;
                // Once agreed, the same question never comes back.
                if (first == SaveStatus::ChangedOnDisk && !consent.overwriteChanged)
                    return first;
                if (first == SaveStatus::FolderTakesNoNewFiles && !consent.writeInPlace)
                    return first;
                return SaveStatus::Saved;
            });
        },
        answer);
    QCOMPARE(boxes, QStringList { question });
    QCOMPARE(status, result);
    QCOMPARE(consents.size(), calls);
    QVERIFY(!consents.first().overwriteChanged && !consents.first().writeInPlace);
    if (calls == 2)
        QCOMPARE(consents.last().overwriteChanged, first == SaveStatus::ChangedOnDisk);
}

void TestSaveQuestions::nothingToAskNothingAsked()
{
    for (const SaveStatus outcome : { SaveStatus::Saved, SaveStatus::Failed }) {
        int calls = 0;
        SaveStatus status = SaveStatus::ChangedOnDisk;
        QCOMPARE(testsupport::modalsDuring([&]() {
            status = saveAsking("x.mes", [&](SaveConsent) {
                ++calls;
                return outcome;
            });
        }),
            QStringList());
        QCOMPARE(status, outcome);
        QCOMPARE(calls, 1);
    }
}

void TestSaveQuestions::saveAsStartsAtTheOpenFileAndAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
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
    testsupport::answerFileDialog(dir.filePath(typed), &start);
    const QString chosen = chooseSavePath(nullptr, "Save Proto", open, "Arcanum Proto (*.pro)", "pro");
    QCOMPARE(start.folder, dir.path());
    QCOMPARE(start.name, QString("005031.pro"));
    QCOMPARE(chosen, dir.filePath(saved));
}

QTEST_MAIN(TestSaveQuestions)
#include "test_save_questions.moc"
