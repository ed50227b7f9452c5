// Load and save of a large dialogue file against reading and writing the
// same text with Qt alone.
#include "BenchRatio.h"
#include "DialogueFileNew.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// NPC lines with four PC answers each, with tests, results and trailing text.
QByteArray generatedFile(int lineCount)
{
    QByteArray text;
    for (int number = 1; number <= lineCount; ++number) {
        const QByteArray n = QByteArray::number(number);
        if (number % 5 == 1)
            text += "{" + n + "}{What brings you to Tarant, stranger? Line " + n
                + ".}{What brings you here, my lady?}{}{}{}{gf 12 1, rp 3}\r\n";
        else
            text += "\t{" + n + "}{I am looking for work. Answer " + n + ".}{}{"
                + QByteArray::number(number % 9) + "}{$$ -100, ch 8}{" + QByteArray::number(number + 4)
                + "}{al 2, gv 7 40}  // reply\r\n";
    }
    return text + "\r\n";
}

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
    writeAll(input, generatedFile(20000));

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
    const QByteArray bytes = generatedFile(20000);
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
