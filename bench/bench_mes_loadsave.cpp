// Load and save of a large message file against the least a Qt program must
// do for the same job: read the bytes, decode them, encode them again and
// write them through a temporary file.
#include "BenchRatio.h"
#include "Mesfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <memory>
#include <vector>

namespace {

QByteArray generatedMessages(int count)
{
    static const char* const words[] = { "brass", "gear", "lantern", "Tarant", "steam", "ogre", "spell",
        "the", "of", "rusty", "door", "map", "coin", "a" };
    QByteArray text = "// Generated messages\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        text += '{' + QByteArray::number(1000 + i) + "}{";
        for (int w = 0; w < 4 + i % 9; ++w)
            text += QByteArray(w ? " " : "") + words[(i + w * 5) % 14];
        text += '}';
        if (i % 10 == 0)
            text += "  // remark";
        text += "\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString input = dir.filePath("generated.mes");
    const QString output = dir.filePath("saved.mes");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(generatedMessages(100000)) < 0)
            return 1;
    }
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");

    const auto loadAndSave = [&] {
        arcanum::Mesfile model(input);
        if (!model.load(codec) || !model.save(output, codec))
            std::abort();
    };
    const auto qtAlone = [&] {
        QFile in(input);
        if (!in.open(QIODevice::ReadOnly))
            std::abort();
        const QString text = codec->toUnicode(in.readAll());
        QSaveFile out(output);
        if (!out.open(QIODevice::WriteOnly) || out.write(codec->fromUnicode(text)) < 0 || !out.commit())
            std::abort();
    };
    bench::ratio("mes load+save, 100000 entries", loadAndSave, qtAlone, 2.0);

    // The same work phase by phase: freeing a hundred thousand entries costs
    // about as much as the whole floor.
    std::vector<double> loads, saves, frees;
    for (int round = 0; round < 7; ++round) {
        auto model = std::make_unique<arcanum::Mesfile>(input);
        loads.push_back(bench::timeMs([&] {
            if (!model->load(codec))
                std::abort();
        }));
        saves.push_back(bench::timeMs([&] {
            if (!model->save(output, codec))
                std::abort();
        }));
        frees.push_back(bench::timeMs([&] { model.reset(); }));
    }
    std::printf("  of which: load %.2f ms, save %.2f ms, freeing the model %.2f ms\n", bench::medianMs(loads),
        bench::medianMs(saves), bench::medianMs(frees));
    return 0;
}
