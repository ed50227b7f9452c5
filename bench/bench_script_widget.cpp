// ScriptWidget::loadScript of a 500-line script against a floor that builds
// the same controls with none of the editor's work around them: per row one
// plain widget in a vertical layout holding a label per text piece, a tool
// button and spin box per number and a 24-item combo box per object. The
// floor has no forms, no flow layout, no tokenizing and no model; the ratio
// is what the editor's own structure costs on top of the widgets a user sees.
#include "BenchRatio.h"
#include "Script.h"
#include "ScriptWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace {

void buildFloorRow(QWidget* parent, const arcanum::Script::Tokens& tokens)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    for (const arcanum::Script::Token& token : tokens) {
        if (token.kind == arcanum::Script::TOKEN_TEXT) {
            layout->addWidget(new QLabel(QString::fromLatin1(token.text.c_str())));
        } else if (token.kind == arcanum::Script::TOKEN_OBJ) {
            auto* box = new QComboBox;
            for (int type = 0; type < arcanum::Script::OBJECT_TYPE_COUNT; ++type)
                box->addItem(QString::fromLatin1(arcanum::Script::objectTypeToString(type).c_str()));
            layout->addWidget(box);
        } else {
            layout->addWidget(new QToolButton);
            layout->addWidget(new QSpinBox);
        }
    }
    parent->layout()->addWidget(row);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("00500.scr");

    arcanum::Script script;
    for (int i = 0; i < 500; ++i) {
        if (i % 4 == 0)
            script.addCondition(1 + i % 52);
        else
            script.addAction(i % 142);
        script.lines.back().thenAction.code = i % 142;
        script.lines.back().elseAction.code = (i * 7) % 142;
    }
    if (!script.save(path))
        return 1;

    ScriptWidget editor;
    editor.resize(900, 600);
    editor.show();
    const double r = bench::ratio(
        "ScriptWidget::loadScript, 500 lines",
        [&] {
            if (!editor.loadScript(path))
                std::abort();
            // What the event loop does next: lay out and polish the new
            // rows, delete the old ones.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&] {
            auto page = std::make_unique<QWidget>();
            new QVBoxLayout(page.get());
            page->resize(900, 600);
            page->show();
            for (const arcanum::Script::Line& line : script.lines) {
                if (line.condition.code != 0) {
                    buildFloorRow(page.get(), arcanum::Script::tokenizeCondition(line.condition));
                    buildFloorRow(page.get(), arcanum::Script::tokenizeAction(line.thenAction));
                    buildFloorRow(page.get(), arcanum::Script::tokenizeAction(line.elseAction));
                } else {
                    buildFloorRow(page.get(), arcanum::Script::tokenizeAction(line.thenAction));
                }
            }
            QCoreApplication::sendPostedEvents();
        },
        0, 7);
    return r > 0 ? 0 : 1;
}
