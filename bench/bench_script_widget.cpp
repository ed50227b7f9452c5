// Opening a script in the Script tab at 100, 500 and 2000 lines: loadScript,
// then what the event loop does next (lay out and polish the new rows, delete
// the old ones) and the first paint. Each is measured against a floor that
// builds the same rows bare into a hidden page and shows it once: per row one
// plain widget holding a label per text piece, a tool button and spin box per
// number and a 24-item combo box per object, with no forms, flow layout, line
// tools, model or tokenizing. The floor is laid out once, after its last row,
// so a layout redone for every row added shows in the ratio instead of in
// both. Also printed: the cost per line at 2000 lines against that at 100, and
// the peak memory that opening the 2000-line script adds, per row.
#include "BenchRatio.h"
#include "ProcessMemory.h"
#include "Script.h"
#include "ScriptWidget.h"
#include "TokensWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using arcanum::Script;

namespace {

constexpr double FLOOR_TARGET = 1.5;
constexpr double GROWTH_TARGET = 1.3;
constexpr double ROW_KIB_TARGET = 30;

// One line in four conditional, the statements spread over every code.
Script generated(int lineCount)
{
    Script script;
    script.header.setDesc("Generated for the benchmark");
    for (int i = 0; i < lineCount; ++i) {
        if (i % 4 == 0)
            script.addCondition(1 + i % Script::CONDITION_COUNT);
        else
            script.addAction(i % Script::ACTION_COUNT);
        Script::Line& line = script.lines.back();
        line.thenAction.code = i % Script::ACTION_COUNT;
        line.elseAction.code = (i * 7) % Script::ACTION_COUNT;
        for (int slot = 0; slot < Script::PARAM_SLOTS; ++slot) {
            line.condition.paramTypes[slot] = std::int8_t((i + slot) % Script::NUM_TYPE_COUNT);
            line.thenAction.paramValues[slot] = i * 10 + slot;
        }
    }
    return script;
}

void addFloorRow(QWidget* page, const Script::Tokens& tokens)
{
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    for (const Script::Token& token : tokens) {
        if (token.kind == Script::TOKEN_TEXT) {
            layout->addWidget(new QLabel(QString::fromLatin1(token.text.c_str()), row));
        } else if (token.kind == Script::TOKEN_OBJ) {
            auto* box = new QComboBox(row);
            for (int type = 0; type < Script::OBJECT_TYPE_COUNT; ++type)
                box->addItem(QString::fromLatin1(Script::objectTypeToString(type).c_str()));
            layout->addWidget(box);
        } else {
            layout->addWidget(new QToolButton(row));
            layout->addWidget(new QSpinBox(row));
        }
    }
    page->layout()->addWidget(row);
}

// The same rows bare, built while the page is hidden and shown once.
void openFloor(const Script& script)
{
    auto page = std::make_unique<QWidget>();
    new QVBoxLayout(page.get());
    page->resize(900, 600);
    for (const Script::Line& line : script.lines) {
        if (line.condition.code != 0) {
            addFloorRow(page.get(), Script::tokenizeCondition(line.condition));
            addFloorRow(page.get(), Script::tokenizeAction(line.thenAction));
            addFloorRow(page.get(), Script::tokenizeAction(line.elseAction));
        } else {
            addFloorRow(page.get(), Script::tokenizeAction(line.thenAction));
        }
    }
    page->show();
    QCoreApplication::sendPostedEvents();
    page->repaint();
}

void openInEditor(ScriptWidget& editor, const QString& path)
{
    if (!editor.loadScript(path))
        std::abort();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor.repaint();
}

// Between two openings the event loop runs as it does between two clicks:
// deferred deletes, timers and repaints are done with before the next one.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// Medians of interleaved rounds, as bench::ratio takes them.
struct Medians {
    double measured;
    double floor;
};

Medians interleaved(ScriptWidget& editor, const QString& path, const Script& script, int rounds)
{
    openInEditor(editor, path);
    openFloor(script);
    settle();
    std::vector<double> m, f;
    for (int i = 0; i < rounds; ++i) {
        m.push_back(bench::timeMs([&] { openInEditor(editor, path); }));
        settle();
        f.push_back(bench::timeMs([&] { openFloor(script); }));
        settle();
    }
    return { bench::medianMs(m), bench::medianMs(f) };
}

const char* verdict(bool met)
{
    return met ? "" : ", MISSED";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int sizes[] = { 100, 500, 2000 };
    std::vector<Script> scripts;
    std::vector<QString> paths;
    for (int lines : sizes) {
        scripts.push_back(generated(lines));
        paths.push_back(dir.filePath(QString::asprintf("%05d.scr", lines)));
        if (!scripts.back().save(paths.back()))
            return 1;
    }

    ScriptWidget editor;
    editor.resize(900, 600);
    editor.show();
    QCoreApplication::sendPostedEvents();

    // Memory first, while nothing freed by earlier rounds can be reused.
    openInEditor(editor, paths[0]);
    settle();
    const long long before = bench::statusKiB("VmRSS:");
    const bool peakReset = bench::resetPeak();
    openInEditor(editor, paths[2]);
    const long long peak = bench::statusKiB(peakReset ? "VmHWM:" : "VmRSS:");
    const qsizetype rows = editor.findChildren<TokensWidget*>().size();
    const double kibPerRow = rows > 0 ? double(peak - before) / double(rows) : 0;

    double perLine[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int lines = sizes[i];
        const Medians t
            = interleaved(editor, paths[std::size_t(i)], scripts[std::size_t(i)], lines >= 2000 ? 3 : 7);
        perLine[i] = t.measured / lines;
        const double r = t.floor > 0 ? t.measured / t.floor : 0;
        std::printf("script tab open, %d lines: %.2f ms per line, %.2fx floor (%.1f ms against hidden-page "
                    "floor %.1f ms; target at most %.1fx%s)\n",
            lines, perLine[i], r, t.measured, t.floor, FLOOR_TARGET, verdict(r <= FLOOR_TARGET));
        std::fflush(stdout);
    }
    const double growth = perLine[2] / perLine[0];
    std::printf(
        "script tab open, cost per line at 2000 lines against 100: %.2fx (%.2f against %.2f ms; target "
        "at most %.1fx%s)\n",
        growth, perLine[2], perLine[0], GROWTH_TARGET, verdict(growth <= GROWTH_TARGET));
    std::printf(
        "script tab open, peak memory per row: %.1f KiB (%lld KiB for %lld rows of 2000 lines%s; target "
        "at most %.0f KiB%s)\n",
        kibPerRow, peak - before, static_cast<long long>(rows),
        peakReset ? "" : ", resident, peak not resettable", ROW_KIB_TARGET,
        verdict(kibPerRow <= ROW_KIB_TARGET));
    return 0;
}
