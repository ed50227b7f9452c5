// Filling the Dialogue tab's two trees from an open 20 000-line file against
// two bare trees given the same items, and hostile 10 MB files opened in the
// tab: time and peak memory against the file's size.
#include "BenchRatio.h"
#include "DialogueEditWidget.h"
#include "GeneratedDialogue.h"
#include "ProcessMemory.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <malloc.h>

namespace {

// Lines numbered 1 to 10 over and over, NPC and PC lines mixed: each NPC
// line's range holds PC lines of every repetition.
QByteArray repeatingNumbers(qsizetype size)
{
    QByteArray text;
    for (int k = 0; text.size() < size; ++k) {
        const QByteArray n = QByteArray::number(k % 10 + 1);
        text += k % 10 == 0 || k % 10 == 9 ? "{" + n + "}{Hello.}{}{}{}{}{}\r\n"
                                           : "\t{" + n + "}{Hi.}{}{4}{}{1}{}\r\n";
    }
    return text;
}

// NPC lines appended with low and high numbers by turns, so that every
// other NPC line's range holds nearly every PC line.
QByteArray overlappingRanges(qsizetype size)
{
    QByteArray text;
    for (int k = 0; text.size() < size; ++k) {
        const int npc = k / 2;
        if (k % 2 == 0)
            text += "{" + QByteArray::number(npc % 2 ? npc + 1000000 : npc) + "}{Hello.}{}{}{}{}{}\r\n";
        else
            text += "\t{" + QByteArray::number(500 + k) + "}{Hi.}{}{4}{}{1}{}\r\n";
    }
    return text;
}

// The shortest lines there are: every byte of the file makes more lines.
QByteArray shortestLines(qsizetype size)
{
    QByteArray text;
    for (int k = 0; text.size() < size; ++k)
        text += k % 2 ? "{1}{}{}{}{}{}{}\n" : "{1}{}{}{1}{}{1}{}\n";
    return text;
}

struct Items {
    QList<QStringList> pc;
    QList<QPair<QStringList, QList<QStringList>>> npc;
};

Items itemsOf(const QTreeWidget* pcTree, const QTreeWidget* npcTree)
{
    Items items;
    for (int i = 0; i < pcTree->topLevelItemCount(); ++i)
        items.pc.append({ pcTree->topLevelItem(i)->text(0), pcTree->topLevelItem(i)->text(1) });
    for (int i = 0; i < npcTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = npcTree->topLevelItem(i);
        QList<QStringList> children;
        for (int c = 0; c < item->childCount(); ++c)
            children.append({ item->child(c)->text(0), item->child(c)->text(1) });
        items.npc.append({ { item->text(0), item->text(1) }, children });
    }
    return items;
}

// The floor: the same items put into two trees the quickest plain way.
void fillBare(QTreeWidget& pcTree, QTreeWidget& npcTree, const Items& items)
{
    pcTree.clear();
    npcTree.clear();
    QList<QTreeWidgetItem*> pc;
    for (const QStringList& texts : items.pc)
        pc.append(new QTreeWidgetItem(texts));
    pcTree.addTopLevelItems(pc);
    QList<QTreeWidgetItem*> npc;
    for (const auto& [texts, children] : items.npc) {
        auto* item = new QTreeWidgetItem(texts);
        for (const QStringList& child : children)
            new QTreeWidgetItem(item, child);
        npc.append(item);
    }
    npcTree.addTopLevelItems(npc);
}

// Opens a hostile file in a new tab and reports the time and the growth of
// the process's peak memory against the file's size.
void openHostile(const char* name, const QString& path, qint64 size)
{
    // Memory freed by the last case goes back to the system, so that this
    // one is measured by what it takes; then the peak starts anew.
    malloc_trim(0);
    bench::resetPeak();
    const qint64 before = bench::statusKiB("VmRSS:");
    DialogueEditWidget tab;
    tab.show();
    const double ms = bench::timeMs([&] { tab.loadFile(path); });
    const qint64 peak = bench::statusKiB("VmHWM:");
    const double ratio = double(peak - before) * 1024 / double(size);
    std::printf("%s, %.1f MB: opened in %.0f ms; peak memory %.1fx the file's size (target under 20x%s)\n",
        name, double(size) / 1e6, ms, ratio, ratio < 20 ? "" : ", MISSED");
    std::fflush(stdout);
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    };
    const QString path = write("generated.dlg", bench::generatedDialogue(20000));

    DialogueEditWidget tab;
    tab.show();
    tab.loadFile(path);
    auto* pcTree = tab.findChild<QTreeWidget*>("treePC");
    auto* npcTree = tab.findChild<QTreeWidget*>("treeNPC");
    const Items items = itemsOf(pcTree, npcTree);

    // Shown as the tab shows them: the PC tree visible, the NPC tree not.
    QWidget bare;
    auto* layout = new QHBoxLayout(&bare);
    QTreeWidget barePc, bareNpc;
    barePc.setColumnCount(2);
    bareNpc.setColumnCount(2);
    layout->addWidget(&bareNpc);
    layout->addWidget(&barePc);
    bareNpc.hide();
    bare.show();

    bench::ratio(
        "Dialogue tab filling both trees, 20000 lines", [&] { tab.rebuildContents(); },
        [&] { fillBare(barePc, bareNpc, items); }, 3.0);

    const qint64 hostileSize = 10 * 1000 * 1000;
    for (const auto& [name, bytes] :
        { qMakePair("Dialogue tab, lines numbered 1-10 over and over", repeatingNumbers(hostileSize)),
            qMakePair("Dialogue tab, NPC ranges overlapping", overlappingRanges(hostileSize)),
            qMakePair("Dialogue tab, the shortest lines", shortestLines(hostileSize)) })
        openHostile(name, write("hostile.dlg", bytes), bytes.size());
    return 0;
}
