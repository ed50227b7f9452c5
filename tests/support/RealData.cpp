#include "RealData.h"

#include <QDir>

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
    QDir dir(root + "/" + subFolder);
    QStringList paths;
    for (const QString& name : dir.entryList({ pattern }, QDir::Files, QDir::Name))
        paths << dir.absoluteFilePath(name);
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
