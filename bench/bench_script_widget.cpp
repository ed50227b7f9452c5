// Opening a script in the Script tab at 100, 500 and 2000 lines: loadScript,
// then what the event loop does next (lay out and polish the new rows, delete
// the old ones) and the first paint. Each is measured against a floor that
// shows the same script as a bare QTableWidget with one text row per
// statement: the texts are made before the floor's clock starts, so the floor
// holds only the table's own work and shares no code with the tab. Also
// printed: the cost per line at 2000 lines against that at 100; the peak
// memory that opening the 2000-line script adds, per line and per statement
// row; and the longest time a page of the 2000-line script takes to show as
// the user pages through it from the top to the end and back.
#include "BenchRatio.h"
#include "GeneratedScript.h"
#include "ProcessMemory.h"
#include "ScriptWidget.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using arcanum::Script;

namespace {

constexpr double FLOOR_TARGET = 3;
constexpr double GROWTH_TARGET = 1.3;
constexpr double LINE_KIB_TARGET = 30;
constexpr double PAGE_MS_TARGET = 50;

// One text per statement row, as the tab shows them: an IF, a THEN and an
// ELSE row for a conditional line, one row for the others.
QStringList statementTexts(const Script& script)
{
    QStringList texts;
    for (const Script::Line& line : script.lines) {
        if (line.condition.code != 0) {
            texts << QString::fromLatin1(Script::conditionString(line.condition.code - 1).c_str());
            texts << QString::fromLatin1(Script::actionString(line.thenAction.code).c_str());
            texts << QString::fromLatin1(Script::actionString(line.elseAction.code).c_str());
        } else {
            texts << QString::fromLatin1(Script::actionString(line.thenAction.code).c_str());
        }
    }
    return texts;
}

void openFloor(QTableWidget& table, const QStringList& texts)
{
    table.setRowCount(0);
    table.setRowCount(int(texts.size()));
    for (int row = 0; row < texts.size(); ++row)
        table.setItem(row, 0, new QTableWidgetItem(texts[row]));
    bench::finishAction(table);
}

void openInEditor(ScriptWidget& editor, const QString& path)
{
    if (!editor.loadScript(path))
        std::abort();
    bench::finishAction(editor);
}

struct Medians {
    double measured;
    double floor;
};

// Medians of interleaved rounds, as bench::ratio takes them.
Medians interleaved(
    ScriptWidget& editor, const QString& path, QTableWidget& table, const QStringList& texts, int rounds)
{
    openInEditor(editor, path);
    openFloor(table, texts);
    bench::settle();
    std::vector<double> m, f;
    for (int i = 0; i < rounds; ++i) {
        m.push_back(bench::timeMs([&] { openInEditor(editor, path); }));
        bench::settle();
        f.push_back(bench::timeMs([&] { openFloor(table, texts); }));
        bench::settle();
    }
    return { bench::medianMs(m), bench::medianMs(f) };
}

struct PageTimes {
    double worst;
    double median;
};

// Pages down to the end and back up, as the user does with Page Down and Up;
// the longest and the median time one page took to show.
PageTimes pageTimes(ScriptWidget& editor)
{
    QScrollBar* scroll = editor.findChild<QScrollArea*>("scrollArea")->verticalScrollBar();
    scroll->setValue(0);
    bench::settle();
    std::vector<double> times;
    for (int direction : { 1, -1 }) {
        for (;;) {
            const int before = scroll->value();
            times.push_back(bench::timeMs([&] {
                scroll->triggerAction(
                    direction > 0 ? QScrollBar::SliderPageStepAdd : QScrollBar::SliderPageStepSub);
                bench::finishAction(editor);
            }));
            bench::settle(5);
            if (scroll->value() == before)
                break;
        }
    }
    return { *std::max_element(times.begin(), times.end()), bench::medianMs(times) };
}

const char* verdict(bool met)
{
    return met ? "" : ", MISSED";
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int sizes[] = { 100, 500, 2000 };
    std::vector<QStringList> texts;
    std::vector<QString> paths;
    for (int lines : sizes) {
        Script script = bench::generatedScript(lines);
        texts.push_back(statementTexts(script));
        paths.push_back(dir.filePath(QString::asprintf("%05d.scr", lines)));
        if (!script.save(paths.back()))
            return 1;
    }

    ScriptWidget editor;
    editor.resize(900, 600);
    editor.show();
    QTableWidget table(0, 1);
    table.resize(900, 600);
    table.show();
    QCoreApplication::sendPostedEvents();

    // Memory first, while nothing freed by earlier rounds can be reused.
    openInEditor(editor, paths[0]);
    bench::settle();
    const long long before = bench::statusKiB("VmRSS:");
    const bool peakReset = bench::resetPeak();
    openInEditor(editor, paths[2]);
    bench::settle(); // the rows made once the event loop is idle count too
    const long long peak = bench::statusKiB(peakReset ? "VmHWM:" : "VmRSS:");
    const double kibPerLine = double(peak - before) / 2000.0;
    const double kibPerRow = double(peak - before) / double(texts[2].size());

    double perLine[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const int lines = sizes[i];
        const Medians t = interleaved(editor, paths[i], table, texts[i], lines >= 2000 ? 5 : 9);
        perLine[i] = t.measured / lines;
        const double r = t.floor > 0 ? t.measured / t.floor : 0;
        std::printf("script tab open, %d lines: %.2fx bare table (%.2f ms against %.2f ms for a "
                    "QTableWidget of %lld text rows; target at most %.0fx%s)\n",
            lines, r, t.measured, t.floor, static_cast<long long>(texts[i].size()), FLOOR_TARGET,
            verdict(r <= FLOOR_TARGET));
        std::fflush(stdout);
    }
    const double growth = perLine[2] / perLine[0];
    std::printf(
        "script tab open, cost per line at 2000 lines against 100: %.2fx (%.3f against %.3f ms; target "
        "at most %.1fx%s)\n",
        growth, perLine[2], perLine[0], GROWTH_TARGET, verdict(growth <= GROWTH_TARGET));
    std::printf("script tab open, peak memory per line: %.1f KiB, per statement row %.1f KiB (%lld KiB for "
                "2000 lines, %lld rows%s; target at most %.0f KiB per line%s)\n",
        kibPerLine, kibPerRow, peak - before, static_cast<long long>(texts[2].size()),
        peakReset ? "" : ", resident, peak not resettable", LINE_KIB_TARGET,
        verdict(kibPerLine <= LINE_KIB_TARGET));
    std::fflush(stdout);

    openInEditor(editor, paths[2]);
    bench::settle();
    const PageTimes page = pageTimes(editor);
    std::printf("script tab scroll, 2000 lines: worst page %.2f ms, median %.2f ms (target at most %.0f ms "
                "for the worst%s)\n",
        page.worst, page.median, PAGE_MS_TARGET, verdict(page.worst <= PAGE_MS_TARGET));
    return 0;
}
