// Load and save of a large dialogue file against reading and writing the
// same text with Qt alone.
#include "BenchRatio.h"
#include "DialogueFileNew.h"
#include "GeneratedDialogue.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void writeAll(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString input = dir.filePath("generated.dlg");
    const QString output = dir.filePath("saved.dlg");
    writeAll(input, bench::generatedDialogue(20000, "  // reply"));

    const auto modelLoadSave = [&] {
        arcanum::DialogueFileNew model(new QFile(input));
        QFile target(output);
        if (!model.load() || !model.save(&target))
            qFatal("load or save failed");
    };
    // The same bytes decoded and encoded in the locale's encoding, written
    // just as safely.
    const auto qtReadWrite = [&] {
        QFile in(input);
        if (!in.open(QIODevice::ReadOnly))
            qFatal("cannot read");
        QStringDecoder decoder(QStringConverter::System);
        const QString text = decoder.decode(in.readAll());
        QStringEncoder encoder(QStringConverter::System);
        writeAll(output, encoder.encode(text));
    };
    bench::ratio("dialogue load+save, 20000 lines", modelLoadSave, qtReadWrite, 3.0);

    // The same without the disk: what parsing and writing the lines cost
    // against the text split into lines and joined again.
    const QByteArray bytes = bench::generatedDialogue(20000, "  // reply");
    const auto modelInMemory = [&] {
        arcanum::DialogueFileNew model(nullptr);
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        if (!model.read(in) || !model.write(out))
            qFatal("read or write failed");
    };
    const auto qtLinesInMemory = [&] {
        QString text = QStringDecoder(QStringConverter::System).decode(bytes);
        QTextStream stream(&text, QIODevice::ReadOnly);
        QString joined;
        QString line;
        while (stream.readLineInto(&line))
            joined += line + QLatin1String("\r\n");
        QStringEncoder encoder(QStringConverter::System);
        const QByteArray written = encoder.encode(joined);
        if (written.isEmpty())
            qFatal("nothing written");
    };
    bench::ratio("dialogue read+write in memory, 20000 lines", modelInMemory, qtLinesInMemory, 0);
    return 0;
}
