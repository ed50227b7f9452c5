/*
 * Builds the look shared by every statement row once, in one Resources object made by the first
 * call to any accessor and parented to the application object. Each accessor returns a reference
 * or pointer into that object, valid until the application object deletes it. The first call must
 * come after the application object exists, since it becomes the parent and the images are
 * registered then.
 */
#include "RowResources.h"

#include "EmbeddedImages.h"
#include "Script.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPointer>
#include <QStandardItemModel>

namespace row_resources {

namespace {

// Each listed role gets its normal colour in the Active and Inactive groups and its own colour in
// Disabled: WindowText is black, and grey 122 when disabled; roles not listed keep QPalette's
// defaults.
QPalette makeRowPalette()
{
    struct Shade {
        QPalette::ColorRole role;
        QColor normal;
        QColor disabled;
    };
    const QColor black(0, 0, 0), white(255, 255, 255), light(245, 245, 245), lighter(250, 250, 250),
        dark(122, 122, 122), mid(163, 163, 163), tip(255, 255, 220);
    const Shade shades[] = {
        { QPalette::WindowText, black, dark },
        { QPalette::Button, light, light },
        { QPalette::Light, white, white },
        { QPalette::Midlight, lighter, lighter },
        { QPalette::Dark, dark, dark },
        { QPalette::Mid, mid, mid },
        { QPalette::Text, black, dark },
        { QPalette::BrightText, white, white },
        { QPalette::ButtonText, black, dark },
        { QPalette::Base, white, light },
        { QPalette::Window, light, light },
        { QPalette::Shadow, black, black },
        { QPalette::AlternateBase, lighter, light },
        { QPalette::ToolTipBase, tip, tip },
        { QPalette::ToolTipText, black, black },
    };
    QPalette palette;
    for (const Shade& shade : shades) {
        palette.setBrush(QPalette::Active, shade.role, QBrush(shade.normal, Qt::SolidPattern));
        palette.setBrush(QPalette::Inactive, shade.role, QBrush(shade.normal, Qt::SolidPattern));
        palette.setBrush(QPalette::Disabled, shade.role, QBrush(shade.disabled, Qt::SolidPattern));
    }
    return palette;
}

QFont monospace(bool bold, bool italic)
{
    QFont font;
    font.setFamilies({ QStringLiteral("DejaVu Sans Mono") });
    font.setPointSize(12);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont pointSize(int size)
{
    QFont font;
    font.setPointSize(size);
    return font;
}

// Owned by the application object, so the images are freed while the
// toolkit that made them still stands.
class Resources : public QObject {
public:
    // The icon paths are Qt resource paths, readable only after registerEmbeddedImages, which
    // resources() calls first.
    explicit Resources(QObject* parent)
        : QObject(parent)
        , up(QStringLiteral(":/buttons/buttons/line_up.png"))
        , remove(QStringLiteral(":/buttons/buttons/line_delete.png"))
        , down(QStringLiteral(":/buttons/buttons/line_down.png"))
    {
        // Items as QComboBox::addItem makes them.
        for (int type = 0; type < arcanum::Script::OBJECT_TYPE_COUNT; ++type)
            objects.appendRow(
                new QStandardItem(QString::fromLatin1(arcanum::Script::objectTypeToString(type).c_str())));
        // Only Button is set, in all groups, so a widget given this palette takes every other role
        // from its parent.
        objectPalette.setBrush(QPalette::All, QPalette::Button, QBrush(Qt::white, Qt::SolidPattern));
    }

    // Default member initializers run before the constructor body, in declaration order.
    const QPalette rowPalette = makeRowPalette();
    const QFont lineNumberFont = monospace(true, false);
    const QFont lineTypeFont = monospace(false, true);
    const QFont statementFont = monospace(false, false);
    const QFont lineToolsFont = pointSize(8);

    const QIcon up;
    const QIcon remove;
    const QIcon down;
    QStandardItemModel objects;
    QPalette objectPalette;
};

Resources& resources()
{
    // QPointer reads null once the application object has deleted the Resources, so a later call
    // builds a new one rather than using freed memory.
    static QPointer<Resources> shared;
    if (!shared) {
        // The images sit in a static library and are reachable only once registered.
        registerEmbeddedImages();
        shared = new Resources(qApp);
    }
    return *shared;
}

} // namespace

const QIcon& lineUpIcon()
{
    return resources().up;
}

const QIcon& lineDeleteIcon()
{
    return resources().remove;
}

const QIcon& lineDownIcon()
{
    return resources().down;
}

const QPalette& rowPalette()
{
    return resources().rowPalette;
}

const QFont& lineNumberFont()
{
    return resources().lineNumberFont;
}

const QFont& lineTypeFont()
{
    return resources().lineTypeFont;
}

const QFont& statementFont()
{
    return resources().statementFont;
}

const QFont& lineToolsFont()
{
    return resources().lineToolsFont;
}

QStandardItemModel* objectTypes()
{
    return &resources().objects;
}

const QPalette& objectPalette()
{
    return resources().objectPalette;
}

} // namespace row_resources
