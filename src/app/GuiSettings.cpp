#include "GuiSettings.h"

#include <QSettings>

namespace gui {

namespace {

const QString BASE_DIR_KEY = QStringLiteral("Directories/BaseDir");
const QString FONT_HEIGHT_KEY = QStringLiteral("Font/Height");
const QString FONT_FAMILY_KEY = QStringLiteral("Font/Family");

// Built on first use rather than as a global, so that the working directory
// the name is resolved against is the one the program started in, and so that
// no static-initialisation order can reach it before QSettings is usable.
QSettings& settings()
{
    static QSettings instance(QStringLiteral("Tomewick.ini"), QSettings::IniFormat);
    return instance;
}

} // namespace

QDir getBaseDir()
{
    return QDir(settings().value(BASE_DIR_KEY, QStringLiteral(".")).toString());
}

void setBaseDir(const QDir& dir)
{
    settings().setValue(BASE_DIR_KEY, dir.absolutePath());
}

QFont getGenericFont()
{
    const int height = settings().value(FONT_HEIGHT_KEY, 11).toInt();
    const QString family = settings().value(FONT_FAMILY_KEY, QStringLiteral("DejaVu Sans")).toString();
    return QFont(family, height);
}

} // namespace gui
