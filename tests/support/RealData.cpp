#include "RealData.h"

#include <QDir>
#include <QDirIterator>

namespace testsupport {

QString realDataDir()
{
    const QString dir = qEnvironmentVariable("TOMEWICK_REAL_DATA");
    return dir.isEmpty() || !QDir(dir).exists() ? QString() : QDir(dir).absolutePath();
}

QStringList realDataFiles(const QString& subFolder, const QString& pattern)
{
    const QString root = realDataDir();
    if (root.isEmpty())
        return {};
    // A game keeps some kinds in folders of their own below the kind's
    // folder, as its sprites below data/art.
    QDirIterator files(root + "/" + subFolder, { pattern }, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    paths.sort();
    return paths;
}

QByteArray toCrLf(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace testsupport
