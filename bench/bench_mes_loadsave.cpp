// Load and save of a large message file against the least a Qt program must
// do for the same job: read the bytes, decode them, encode them again and
// write them through a temporary file. Then the memory the loaded model holds
// against the size of its file.
#include "BenchRatio.h"
#include "Mesfile.h"
#include "ProcessMemory.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

constexpr int ENTRY_COUNT = 100000;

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

// Bytes the allocator has handed out and not taken back, mapped blocks
// included: what a model holds is the growth of this while it exists.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

// A size the kernel reports for the process, in bytes.
qint64 statusBytes(const char* field)
{
    return bench::statusKiB(field) * 1024;
}

void reportMemory(const QString& input, qint64 fileSize, QTextCodec* codec)
{
    malloc_trim(0);
    const qint64 heapBefore = heapInUse();
    const qint64 residentBefore = statusBytes("VmRSS:");
    bench::resetPeak();
    auto model = std::make_unique<arcanum::Mesfile>(input);
    if (!model->load(codec))
        std::abort();
    const qint64 held = heapInUse() - heapBefore;
    const qint64 peak = statusBytes("VmHWM:") - residentBefore;
    const double ratio = static_cast<double>(held) / static_cast<double>(fileSize);
    std::printf(
        "mes model memory, %d entries: %.2fx the file's size (%.0f bytes per entry against %.0f in the "
        "file; target at most 8.0x%s); peak while loading %.2fx (%.0f bytes per entry)\n",
        ENTRY_COUNT, ratio, static_cast<double>(held) / ENTRY_COUNT,
        static_cast<double>(fileSize) / ENTRY_COUNT, ratio <= 8.0 ? "" : ", MISSED",
        static_cast<double>(peak) / static_cast<double>(fileSize), static_cast<double>(peak) / ENTRY_COUNT);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Memory the allocator once had stays with the process, for the floor as
    // for the model: otherwise which of the two pays for fresh pages (very
    // dear on some virtual machines) depends on the order of the frees before
    // it, not on the work measured. The memory line below is not affected.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString input = dir.filePath("generated.mes");
    const QString output = dir.filePath("saved.mes");
    const QByteArray file = generatedMessages(ENTRY_COUNT);
    {
        QFile out(input);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) < 0)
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
        if (!out.open(QIODevice::WriteOnly) || out.write(codec->fromUnicode(text)) < 0 || !out.flush()
            || !out.commit())
            std::abort();
    };
    bench::ratio("mes load+save, 100000 entries", loadAndSave, qtAlone, 2.0);

    // The same work phase by phase; saving is the encoding of the text and
    // the writing of its bytes.
    std::vector<double> loads, encodes, writes, frees;
    for (int round = 0; round < 7; ++round) {
        auto model = std::make_unique<arcanum::Mesfile>(input);
        QByteArray bytes;
        loads.push_back(bench::timeMs([&] {
            if (!model->load(codec))
                std::abort();
        }));
        encodes.push_back(bench::timeMs([&] {
            if (!model->encode(codec, bytes))
                std::abort();
        }));
        writes.push_back(bench::timeMs([&] {
            if (!arcanum::saveWholeFile(output, bytes))
                std::abort();
        }));
        frees.push_back(bench::timeMs([&] { model.reset(); }));
    }
    std::printf("  of which: load %.2f ms, encoding %.2f ms, writing %.2f ms, freeing the model %.2f ms\n",
        bench::medianMs(loads), bench::medianMs(encodes), bench::medianMs(writes), bench::medianMs(frees));

    reportMemory(input, file.size(), codec);
    return 0;
}
