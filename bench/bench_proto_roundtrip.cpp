#include "BenchRatio.h"
#include "Proto.h"
#include "QtFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Load and save of 5 000 prototypes of mixed item types, against copying the
// same files byte for byte.
namespace {

using arcanum::Proto;

constexpr int PROTOTYPE_COUNT = 5000;

// A body of the item type with a few fields set and, for every other
// prototype, its sized records present.
std::string prototypeBytes(std::uint32_t type, int serial)
{
    Proto proto;
    // The body is made by reading a header alone, which is incomplete.
    std::ostringstream quiet;
    proto.diagnostics = &quiet;
    arcanum::ibytestream header(std::string("\x77\0\0\0", 4) + std::string(48, '\0')
        + std::string(reinterpret_cast<const char*>(&type), 4));
    proto.read(header, "bench.pro");
    proto.itemIndex = std::uint32_t(serial);
    if (auto* object = proto.asStatic()) {
        object->internalIndex = serial;
        object->resistances.present = serial % 2;
        object->resistances.count = 2;
        object->resistances.maskLow = 0x5;
    }
    if (auto* movable = proto.asMovable()) {
        movable->optional1.present = serial % 2;
        movable->optional1.elementSize = 3;
        movable->optional1.count = 5;
        movable->optional1.buffer.assign(15, 0x2A);
        movable->scripts.present = serial % 2;
        movable->scripts.count = 3;
        movable->scripts.maskHigh = 0x7;
        movable->weight = serial;
    }
    if (type == Proto::ITEM_PC || type == Proto::ITEM_NPC)
        proto.trailing.assign(900, 0x5A);
    arcanum::obytestream out;
    proto.write(out);
    return out.bytes();
}

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main()
{
    QTemporaryDir dir;
    std::vector<std::string> inputs, outputs;
    for (int i = 0; i < PROTOTYPE_COUNT; ++i) {
        const QString name = QString("%1.pro").arg(i, 6, 10, QChar('0'));
        inputs.push_back(localPath(dir.filePath(name)));
        outputs.push_back(localPath(dir.filePath("out-" + name)));
        std::ofstream(inputs.back(), std::ios::binary) << prototypeBytes(std::uint32_t(i % 18), i);
    }

    const auto loadAndSave = [&] {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            Proto proto;
            if (proto.load(inputs[i]) != 1 || proto.save(outputs[i]) != 1)
                std::abort();
        }
    };
    const auto plainCopy = [&] {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            std::ofstream(outputs[i], std::ios::binary) << readAll(inputs[i]);
    };
    // The same copy through a temporary file renamed over the target, as a
    // save must: what the model costs beyond a safe copy.
    const auto safeCopy = [&] {
        QByteArray bytes;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (!bench::qtRead(QFile::decodeName(QByteArray::fromStdString(inputs[i])), bytes)
                || !bench::qtSave(QFile::decodeName(QByteArray::fromStdString(outputs[i])), bytes))
                std::abort();
        }
    };
    bench::ratio("proto load+save of 5000 prototypes vs copying them safely with Qt alone", loadAndSave,
        safeCopy, 1.5);
    bench::ratio("proto load+save of 5000 prototypes vs copying them in place", loadAndSave, plainCopy, 0);
    return 0;
}
