#pragma once

#include "ProtoWidget.h"
#include "TestFiles.h"
#include "WidgetLookup.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the tests of the Proto tab share: its buttons, the groups it shows,
// and a folder of its own for each test function to load prototypes from.
namespace prototab {

inline QPushButton* saveButton(ProtoWidget& widget)
{
    return testsupport::child<QPushButton>(widget, "buttonSave");
}

inline QPushButton* saveAsButton(ProtoWidget& widget)
{
    return testsupport::child<QPushButton>(widget, "buttonSaveAs");
}

// The index-th sub-editor of the kind in the group.
template <class Editor> Editor* subEditor(ProtoWidget& widget, const char* group, int index = 0)
{
    return testsupport::child<QGroupBox>(widget, group)->findChildren<Editor*>().at(index);
}

inline QStringList visibleGroups(ProtoWidget& widget)
{
    QStringList names;
    for (QGroupBox* group : testsupport::child<QWidget>(widget, "scrollAreaWidgetContents")
                                ->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        if (group->isVisibleTo(&widget))
            names << group->objectName();
    return names;
}

} // namespace prototab

class ProtoTabTest : public QObject {
protected:
    void makeFolder()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    // Writes bytes to name in the folder and has the tab load it.
    QString load(ProtoWidget& widget, const QByteArray& bytes, const QString& name = "proto.pro")
    {
        const QString path = dir->filePath(name);
        if (!testsupport::writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        widget.loadProto(testsupport::localPath(path));
        return path;
    }

    std::unique_ptr<QTemporaryDir> dir;
};
