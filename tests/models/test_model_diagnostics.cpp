// Every model tells a failure the same way: one Diagnostic that names the
// file, handed to the caller, and at most one line on the model's channel
// (standard output for prototypes and sprites, the Qt warning channel for
// message and dialogue files, none for scripts). A file read only in part is
// told the same way.
#include "Artfile.h"
#include "DialogueFileNew.h"
#include "Mesfile.h"
#include "PaletteFile.h"
#include "Proto.h"
#include "ProtoBytes.h"
#include "Script.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "art/SpriteBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <memory>

using arcanum::Diagnostic;

namespace {

enum class Case {
    // Loads of the file at the path.
    Missing,
    Folder,
    OverLimit,
    // The row's bytes: refused by the format, or read only in part.
    Refused,
    Incomplete,
    // Saves of a model that loaded a sound file.
    SaveIntoMissingFolder,
    // Over the file it loaded, which another program changed since.
    SaveOverChanged,
    // Of a model its writer refuses.
    SaveRefused,
};

// One model behind the same few steps.
class Subject {
public:
    virtual ~Subject() = default;
    virtual bool load(const QString& path, Diagnostic* said) = 0;
    virtual bool save(const QString& path, Diagnostic* said) = 0;
    // Leaves the loaded model in a state its writer refuses.
    virtual void spoil() { }
    // A file the model loads and saves without a word.
    virtual QByteArray soundFile() const = 0;
    virtual QString suffix() const = 0;
    virtual qint64 limit() const = 0;
};

class ProtoSubject : public Subject {
public:
    bool load(const QString& path, Diagnostic* said) override
    {
        return proto.load(testsupport::localPath(path), said) == 1;
    }
    bool save(const QString& path, Diagnostic* said) override
    {
        return proto.save(testsupport::localPath(path), said) == 1;
    }
    void spoil() override { proto.clear(); }
    QByteArray soundFile() const override { return protoFile(arcanum::Proto::ITEM_WALL, false); }
    QString suffix() const override { return QStringLiteral(".pro"); }
    qint64 limit() const override { return arcanum::MAX_PROTO_FILE_SIZE; }

private:
    arcanum::Proto proto;
};

class ArtSubject : public Subject {
public:
    bool load(const QString& path, Diagnostic* said) override
    {
        return art.load(testsupport::localPath(path), said);
    }
    bool save(const QString& path, Diagnostic* said) override { return art.save(path, said); }
    void spoil() override { art = arcanum::Artfile(); }
    QByteArray soundFile() const override
    {
        return testart::sprite({ 1, 0, 0, 7, 0, 0, 0, 0, 1 }, 1, testart::tinyFrames(1));
    }
    QString suffix() const override { return QStringLiteral(".art"); }
    qint64 limit() const override { return arcanum::MAX_ART_FILE_SIZE; }

private:
    arcanum::Artfile art;
};

class PaletteSubject : public Subject {
public:
    bool load(const QString& path, Diagnostic* said) override { return file.load(path, palette, said); }
    bool save(const QString& path, Diagnostic* said) override
    {
        return file.save(path, palette, {}, said) == arcanum::SaveStatus::Saved;
    }
    QByteArray soundFile() const override { return testart::bytesOf(testart::paletteOf(1)); }
    QString suffix() const override { return QStringLiteral(".vxp"); }
    qint64 limit() const override { return arcanum::MAX_PALETTE_FILE_SIZE; }

private:
    arcanum::PaletteFile file;
    arcanum::Artfile::Palette palette {};
};

class ScriptSubject : public Subject {
public:
    bool load(const QString& path, Diagnostic* said) override { return script.load(path, said); }
    bool save(const QString& path, Diagnostic* said) override { return script.save(path, said); }
    QByteArray soundFile() const override { return QByteArray(arcanum::Script::HEADER_SIZE, '\0'); }
    QString suffix() const override { return QStringLiteral(".scr"); }
    qint64 limit() const override { return arcanum::MAX_SCRIPT_FILE_SIZE; }

private:
    arcanum::Script script;
};

// Read as Latin-1, which holds every byte but not every character typed.
class MesSubject : public Subject {
public:
    bool load(const QString& path, Diagnostic* said) override
    {
        model = std::make_unique<arcanum::Mesfile>(path);
        return model->load(latin1(), said);
    }
    bool save(const QString& path, Diagnostic* said) override { return model->save(path, latin1(), said); }
    void spoil() override { model->entries[0]->setItemAt(0, QStringLiteral("\u03A9")); }
    QByteArray soundFile() const override { return "{1}{a}\r\n"; }
    QString suffix() const override { return QStringLiteral(".mes"); }
    qint64 limit() const override { return arcanum::MAX_TEXT_FILE_SIZE; }

private:
    static QTextCodec* latin1() { return QTextCodec::codecForName("ISO-8859-1"); }
    std::unique_ptr<arcanum::Mesfile> model;
};

// Read in Windows-1252, which the file's bytes ask for.
class DialogueSubject : public Subject {
public:
    bool load(const QString& path, Diagnostic* said) override
    {
        model = std::make_unique<arcanum::DialogueFileNew>(new QFile(path));
        return model->load(said);
    }
    bool save(const QString& path, Diagnostic* said) override
    {
        QFile target(path);
        return model->save(&target, said);
    }
    void spoil() override { model->npcLines[0]->text = QStringLiteral("\u03A9"); }
    QByteArray soundFile() const override { return "{1}{caf\xE9}{}{}{}{}{}\r\n"; }
    QString suffix() const override { return QStringLiteral(".dlg"); }
    qint64 limit() const override { return arcanum::MAX_TEXT_FILE_SIZE; }

private:
    std::unique_ptr<arcanum::DialogueFileNew> model;
};

std::unique_ptr<Subject> subject(const QString& model)
{
    if (model == "proto")
        return std::make_unique<ProtoSubject>();
    if (model == "art")
        return std::make_unique<ArtSubject>();
    if (model == "palette")
        return std::make_unique<PaletteSubject>();
    if (model == "script")
        return std::make_unique<ScriptSubject>();
    if (model == "mes")
        return std::make_unique<MesSubject>();
    return std::make_unique<DialogueSubject>();
}

// What the models print while it lives, one entry per line: standard output
// and the Qt warning channel.
class Channels {
public:
    Channels()
        : previous(qInstallMessageHandler(collect))
    {
        current = this;
    }
    ~Channels()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }

    QStringList lines() const
    {
        QStringList printed = out.text().split(QLatin1Char('\n'));
        printed.removeLast();
        return printed + warnings;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        current->warnings << message;
    }

    static inline Channels* current = nullptr;
    testsupport::StdoutCapture out;
    QtMessageHandler previous;
    QStringList warnings;
};

// The line as the model prints it: the same as the diagnostic's.
const QString SAME = QStringLiteral("=");

} // namespace

Q_DECLARE_METATYPE(Case)

class TestModelDiagnostics : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void everyFailureIsOneLineNamingTheFile_data();
    void everyFailureIsOneLineNamingTheFile();
};

void TestModelDiagnostics::everyFailureIsOneLineNamingTheFile_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<Case>("what");
    QTest::addColumn<QByteArray>("bytes");
    // What the model's channel gets: SAME, nothing, or a fixed text.
    QTest::addColumn<QString>("printed");
    // False where the line is one of the formats' fixed texts.
    QTest::addColumn<bool>("lineNamesFile");

    const auto row = [](const char* model, const char* name, Case what, const QByteArray& bytes,
                         const QString& printed, bool lineNamesFile = true) {
        QTest::addRow("%s: %s", model, name) << model << what << bytes << printed << lineNamesFile;
    };
    // The failures of the shared read and save steps, in every model.
    for (const char* model : { "proto", "art", "palette", "mes", "dialogue" }) {
        row(model, "folder", Case::Folder, {}, SAME);
        row(model, "over the size limit", Case::OverLimit, {}, SAME);
        row(model, "save into a missing folder", Case::SaveIntoMissingFolder, {}, SAME);
    }
    row("script", "folder", Case::Folder, {}, QString());
    row("script", "over the size limit", Case::OverLimit, {}, QString());
    row("script", "save into a missing folder", Case::SaveIntoMissingFolder, {}, QString());

    row("proto", "missing file", Case::Missing, {}, SAME);
    row("art", "missing file", Case::Missing, {}, SAME);
    row("palette", "missing file", Case::Missing, {}, SAME);
    row("script", "missing file", Case::Missing, {}, QString());
    row("mes", "missing file", Case::Missing, {}, "File doesn't exist.");
    row("dialogue", "missing file", Case::Missing, {}, "File doesn't exist.", false);

    // With no one to ask, a plain save held back fails; only the binary
    // formats print it.
    row("proto", "save over a changed file", Case::SaveOverChanged, {}, SAME);
    row("art", "save over a changed file", Case::SaveOverChanged, {}, SAME);
    row("palette", "save over a changed file", Case::SaveOverChanged, {}, QString());
    row("script", "save over a changed file", Case::SaveOverChanged, {}, QString());
    row("mes", "save over a changed file", Case::SaveOverChanged, {}, QString());
    row("dialogue", "save over a changed file", Case::SaveOverChanged, {}, QString());

    // What each format refuses, or reads only in part.
    row("proto", "wrong signature", Case::Refused, QByteArray("\x78\0\0\0", 4), SAME, false);
    row("proto", "item type 18", Case::Refused, ProtoBytes().header(18).bytes, SAME, false);
    const QByteArray armor = protoFile(arcanum::Proto::ITEM_ARMOR, false);
    row("proto", "cut inside the body", Case::Incomplete, armor.chopped(6), SAME);
    row("art", "cut inside the palette", Case::Refused,
        testart::sprite({ 1, 0, 0, 7, 0, 0, 0, 0, 1 }, 1, testart::tinyFrames(1)).left(140), SAME);
    row("palette", "no whole entry", Case::Refused, "abc", SAME);
    QByteArray damaged(arcanum::Script::HEADER_SIZE, '\0');
    damaged[54] = '\x01'; // a line count of 65536 and not one record
    row("script", "line count beyond the bytes", Case::Refused, damaged, QString());
    QByteArray cut(arcanum::Script::HEADER_SIZE, '\0');
    cut[52] = '\x02';
    row("script", "a record short", Case::Incomplete, cut + QByteArray(arcanum::Script::LINE_SIZE, '\0'),
        QString());
    // Silent on the warning channel: nothing to show is no fault.
    row("mes", "empty file", Case::Refused, "", QString());

    row("proto", "save without a body", Case::SaveRefused, {}, SAME);
    row("art", "save with no image", Case::SaveRefused, {}, SAME, false);
    row("mes", "save a character Latin-1 lacks", Case::SaveRefused, {}, SAME);
    row("dialogue", "save a character Windows-1252 lacks", Case::SaveRefused, {}, SAME, false);
}

void TestModelDiagnostics::everyFailureIsOneLineNamingTheFile()
{
    QFETCH(QString, model);
    QFETCH(Case, what);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, printed);
    QFETCH(bool, lineNamesFile);

    QTemporaryDir dir;
    const std::unique_ptr<Subject> subject = ::subject(model);
    // Script names begin with their number; a text that takes arguments
    // must not take the name's "%1" and "%2" for its own.
    const QString name = "00042 50%2 off %1" + subject->suffix();
    const QString loaded = dir.filePath(name);
    QString path = loaded;
    switch (what) {
    case Case::Missing:
        break;
    case Case::Folder:
        QVERIFY(QDir(dir.path()).mkdir(name));
        break;
    case Case::OverLimit:
        QVERIFY(testsupport::makeSparseFile(path, subject->limit() + 1));
        break;
    case Case::Refused:
    case Case::Incomplete:
        QVERIFY(testsupport::writeFile(path, bytes));
        break;
    default:
        QVERIFY(testsupport::writeFile(loaded, subject->soundFile()));
        QVERIFY(subject->load(loaded, nullptr));
        if (what == Case::SaveIntoMissingFolder)
            path = dir.filePath("missing/" + name);
        else if (what == Case::SaveOverChanged)
            QVERIFY(testsupport::writeFile(loaded, subject->soundFile() + "changed"));
        else
            subject->spoil();
    }

    Diagnostic said(QStringLiteral("old"), QStringLiteral("old"));
    bool done = false;
    QStringList lines;
    {
        const Channels channels;
        done = what < Case::SaveIntoMissingFolder ? subject->load(path, &said) : subject->save(path, &said);
        lines = channels.lines();
    }

    QCOMPARE(done, what == Case::Incomplete);
    QCOMPARE(said.path, path);
    QVERIFY(!said.isEmpty());
    QVERIFY2(!said.line.contains(QLatin1Char('\n')), qPrintable(said.line));
    if (lineNamesFile)
        QVERIFY2(said.line.contains(path), qPrintable(said.line));
    const QStringList expected = printed.isEmpty() ? QStringList()
        : printed == SAME                          ? QStringList { said.line }
                                                   : QStringList { printed };
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(TestModelDiagnostics)
#include "test_model_diagnostics.moc"
