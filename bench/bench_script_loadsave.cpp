// Load and save of a 20 000-line script against the floor of reading and
// writing the same bytes with Qt alone, without parsing them.
#include "BenchRatio.h"
#include "QtFile.h"
#include "Script.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath("00001.scr");
    const QString target = dir.filePath("00002.scr");

    arcanum::Script big;
    big.header.setDesc("Twenty thousand lines");
    for (int i = 0; i < 20000; ++i) {
        if (i % 3 == 0)
            big.addCondition(1 + i % 52);
        else
            big.addAction(i % 142);
        big.lines.back().thenAction.paramValues[i % 8] = i;
    }
    if (!big.save(source))
        return 1;

    arcanum::Script script;
    const double r = bench::ratio(
        "script load+save, 20000 lines",
        [&] {
            if (!script.load(source) || !script.save(target))
                std::abort();
        },
        [&] {
            QByteArray bytes;
            if (!bench::qtRead(source, bytes) || !bench::qtSave(target, bytes))
                std::abort();
        },
        1.5, 21);
    return r > 0 ? 0 : 1;
}
