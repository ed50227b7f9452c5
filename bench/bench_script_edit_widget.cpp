// The Script tab's edits on scripts of 100, 500 and 2000 lines, each done as
// the user does it on a row in the middle of the view: a parameter stepped in
// its spin box, a statement replaced through the chooser, a line moved down
// and up and deleted with its line tools, a line added with DO, and the
// read-only box switched. Each is timed from the click to the repainted tab.
// An edit should cost the same whatever the length of the script: printed is
// each time and the time at 2000 lines against that at 100, measured side by
// side in one run.
#include "BenchRatio.h"
#include "GeneratedScript.h"
#include "LineToolsWidget.h"
#include "ScriptWidget.h"
#include "TokensWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double GROWTH_TARGET = 1.5;
constexpr double EDIT_MS_TARGET = 50;
constexpr int SIZES[] = { 100, 500, 2000 };

// Picks the chooser's row and clicks OK once the chooser is up.
void answerChooser(int row)
{
    QTimer::singleShot(0, [row] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            std::abort();
        modal->findChild<QListWidget*>("listWidget")->setCurrentRow(row);
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
}

class Tab {
public:
    explicit Tab(const QString& path)
    {
        editor.resize(900, 600);
        editor.show();
        QCoreApplication::sendPostedEvents();
        if (!editor.loadScript(path))
            std::abort();
        editor.findChild<QCheckBox*>("checkReadOnly")->setChecked(false);
        bench::settle();
        QScrollBar* scroll = area()->verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        bench::settle();
    }

    QScrollArea* area() { return editor.findChild<QScrollArea*>("scrollArea"); }

    // The rows the user sees, top to bottom, that satisfy wanted.
    TokensWidget* rowInView(const std::function<bool(TokensWidget*)>& wanted)
    {
        QWidget* viewport = area()->viewport();
        std::map<int, TokensWidget*> inView;
        for (TokensWidget* row : editor.findChildren<TokensWidget*>()) {
            if (!row->isVisible())
                continue;
            const int top = row->mapTo(viewport, QPoint()).y();
            if (top >= 0 && top + row->height() <= viewport->height() && wanted(row))
                inView[top] = row;
        }
        if (inView.size() < 3)
            std::abort();
        return std::next(inView.begin(), 1)->second;
    }

    ScriptWidget editor;
};

bool firstRowOfLine(TokensWidget* row)
{
    return row->getLineTools() != nullptr;
}

bool actionRow(TokensWidget* row)
{
    return row->getlineType() != arcanum::Script::LINE_IF;
}

bool withNumber(TokensWidget* row)
{
    return row->findChild<QSpinBox*>() != nullptr;
}

void doubleClick(QWidget* row)
{
    const QPoint place(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, place, row->mapToGlobal(place), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, place, row->mapToGlobal(place), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, place, row->mapToGlobal(place), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &press);
    QApplication::sendEvent(row, &release);
    QApplication::sendEvent(row, &twice);
    QApplication::sendEvent(row, &release);
}

// One kind of edit: what the user does in round i.
struct Edit {
    const char* name;
    std::function<void(Tab&, int)> act;
};

const std::vector<Edit>& edits()
{
    static const std::vector<Edit> all = {
        { "parameter stepped",
            [](Tab& tab, int) { tab.rowInView(withNumber)->findChild<QSpinBox*>()->stepUp(); } },
        { "statement replaced",
            [](Tab& tab, int i) {
                answerChooser(8 + i % 2);
                doubleClick(tab.rowInView(actionRow));
            } },
        { "line moved",
            [](Tab& tab, int i) {
                LineToolsWidget* tools = tab.rowInView(firstRowOfLine)->getLineTools();
                (i % 2 ? tools->buttonUp() : tools->buttonDown())->click();
            } },
        { "line deleted",
            [](Tab& tab, int) { tab.rowInView(firstRowOfLine)->getLineTools()->buttonDelete()->click(); } },
        { "line added",
            [](Tab& tab, int i) {
                answerChooser(10 + i % 2);
                tab.editor.findChild<QAbstractButton*>("buttonNewDO")->click();
            } },
        { "read-only switched",
            [](Tab& tab, int) { tab.editor.findChild<QCheckBox*>("checkReadOnly")->click(); } },
    };
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::vector<QString> paths;
    for (int lines : SIZES) {
        paths.push_back(dir.filePath(QString::asprintf("%05d.scr", lines)));
        if (!bench::generatedScript(lines).save(paths.back()))
            return 1;
    }

    // Every size open at once, so that the rounds alternate between them and
    // all see the same machine noise.
    std::vector<std::unique_ptr<Tab>> tabs;
    for (const QString& path : paths)
        tabs.push_back(std::make_unique<Tab>(path));

    const int rounds = 7;
    bool allMet = true;
    for (const Edit& edit : edits()) {
        std::vector<std::vector<double>> samples(tabs.size());
        for (int i = 0; i < rounds + 1; ++i) {
            for (std::size_t t = 0; t < tabs.size(); ++t) {
                Tab& tab = *tabs[t];
                const double ms = bench::timeMs([&] {
                    edit.act(tab, i);
                    bench::finishAction(tab.editor);
                });
                if (i > 0) // the first round warms caches
                    samples[t].push_back(ms);
                bench::settle();
            }
        }
        double ms[3];
        for (std::size_t t = 0; t < tabs.size(); ++t)
            ms[t] = bench::medianMs(samples[t]);
        const double growth = ms[0] > 0 ? ms[2] / ms[0] : 0;
        const bool met = growth <= GROWTH_TARGET && ms[2] <= EDIT_MS_TARGET;
        allMet = allMet && met;
        std::printf("script tab edit, %s: %.2fx at 2000 lines against 100 (%.2f ms at 100, %.2f ms at 500, "
                    "%.2f ms at 2000; target at most %.1fx and %.0f ms%s)\n",
            edit.name, growth, ms[0], ms[1], ms[2], GROWTH_TARGET, EDIT_MS_TARGET, met ? "" : ", MISSED");
        std::fflush(stdout);
    }
    return 0;
}
