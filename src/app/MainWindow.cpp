#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ArcanumConstants.h"
#include "ArtWidget.h"
#include "DialogAbout.h"
#include "DialogOptions.h"
#include "DialogueEditWidget.h"
#include "EmbeddedImages.h"
#include "FilePicker.h"
#include "GuiSettings.h"
#include "MesWidget.h"
#include "ProtoWidget.h"
#include "ScriptWidget.h"
#include "TabScrollArea.h"
#include "YesNoDlg.h"

#include <QCloseEvent>
#include <QFileSystemModel>
#include <QMoveEvent>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {

// Group texts of the message-file tree, each paired with its folder.
const QString MES_ITEM = QObject::tr("MES");
const QString RULES_ITEM = QObject::tr("RULES");
const QString SEMES_ITEM = QObject::tr("SEMES");
const QString OEMES_ITEM = QObject::tr("OEMES");
const QString DLG_ITEM = QObject::tr("DLG");

// The groups in the order the tree shows them, each with its folder and the
// manager's list of its files.
struct MesGroup {
    const QString& text;
    const QString& folder;
    QStringList arcanum::Manager::*files;
};
const MesGroup MES_GROUPS[] = {
    { MES_ITEM, arcanum::MES_DIR, &arcanum::Manager::mesFiles },
    { RULES_ITEM, arcanum::RULES_DIR, &arcanum::Manager::rulesFiles },
    { SEMES_ITEM, arcanum::SEMES_DIR, &arcanum::Manager::semesFiles },
    { OEMES_ITEM, arcanum::OEMES_DIR, &arcanum::Manager::oemesFiles },
    { DLG_ITEM, arcanum::DLG_DIR, &arcanum::Manager::dlgFiles },
};

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindowClass>())
{
    // The window icon that main sets comes from the embedded images.
    registerEmbeddedImages();
    ui->setupUi(this);
    setFont(gui::getGenericFont());
    manager.reloadAll();

    scriptWidget = new ScriptWidget;
    scriptWidget->setMinimumHeight(280);
    ui->scriptsRightLayout->addWidget(scriptWidget);
    scriptPicker = makePicker(
        ui->listScripts, scriptWidget,
        [this](const QModelIndex& item) { return listedFile(arcanum::SCRIPTS_DIR, item); },
        [this](const QString& path) { scriptWidget->loadScript(path); });

    // Filling the lists selects nothing, so no editor loads a file at start.
    updateFileList();

    mesWidget = new MesWidget(nullptr, QCoreApplication::translate("MesWidget", "UTF-8"));
    ui->mesLayout->addWidget(mesWidget);
    mesPicker = makePicker(
        ui->treeMes, mesWidget, [this](const QModelIndex& item) { return messageFile(item); },
        [this](const QString& path) { mesWidget->loadMes(path); });

    // The dialogue editor opens and saves its files itself; a copy it saves
    // may belong in the message-file tree.
    dialogueWidget = new DialogueEditWidget;
    ui->verticalLayout_9->addWidget(dialogueWidget);
    connect(dialogueWidget, &EditorTab::heldFileChanged, this, &MainWindow::reloadLists);

    createArtTree();
    // Beside the tree's minimum width, the frame editor's row of buttons and
    // offsets is wider than a small screen.
    artWidget = new ArtWidget;
    ui->artLayout->addWidget(new TabScrollArea(artWidget));
    artPicker = makePicker(
        ui->artTree, artWidget, [this](const QModelIndex& item) { return spriteFile(item); },
        [this](const QString& path) { artWidget->loadArt(QFile::encodeName(path).toStdString()); });

    // A copy of a prototype may be saved into the listed folder.
    protoWidget = new ProtoWidget;
    ui->protoLayout->addWidget(protoWidget);
    connect(protoWidget, &EditorTab::copySaved, this, &MainWindow::reloadLists);
    protoPicker = makePicker(
        ui->protoList, protoWidget,
        [this](const QModelIndex& item) { return listedFile(arcanum::PROTO_DIR, item); },
        [this](const QString& path) { protoWidget->loadProto(QFile::encodeName(path).toStdString()); });

    // The status bar shows what the current tab says of its file.
    for (EditorTab* editor : editors())
        connect(editor, &EditorTab::notice, this, &MainWindow::showCurrentNotice);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::showCurrentNotice);
}

MainWindow::~MainWindow() = default;

// The window's size hint is the largest its tabs ask for, and each editor
// asks for room for a typical file: a script's whole description, a
// prototype's widest group. Where the screen's free area is smaller, the
// window takes that area and a tab that does not fit scrolls; it is never
// smaller than its minimum.
void MainWindow::fitInto(const QRect& available)
{
    startArea = available;
    fit(available);
}

// A window manager frames the window only when it shows it, so the first fit
// counts no frame; some managers then leave the frame reaching beyond the
// free area. Once the frame is known, the window is fitted again with it.
void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (startArea.isNull() || frameGeometry() == geometry())
        return;
    const QRect available = std::exchange(startArea, QRect());
    if (!available.contains(frameGeometry()))
        fit(available);
}

void MainWindow::fit(const QRect& available)
{
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize size = sizeHint().boundedTo(available.size() - frame).expandedTo(minimumSizeHint());
    resize(size);
    // Placed before it is shown, the window's place is that of its frame. A
    // screen smaller than the window's minimum hides the window's right and
    // bottom edges rather than its title and menu.
    const QRect placed = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size + frame, available);
    move(std::max(placed.x(), available.x()), std::max(placed.y(), available.y()));
}

// A tab that comes to hold another file by its own doing, as a Save As that
// reopens the copy, has its list show that file: a copy saved into a listed
// folder joins the list, and its item is highlighted in place of the one the
// user chose; a file no item names leaves nothing highlighted.
std::unique_ptr<FilePicker> MainWindow::makePicker(
    QAbstractItemView* view, EditorTab* editor, FilePicker::PathOf pathOf, FilePicker::Open open)
{
    auto picker = std::make_unique<FilePicker>(view, editor, std::move(pathOf), std::move(open));
    connect(editor, &EditorTab::heldFileChanged, this, [this, held = picker.get()](const QString& path) {
        reloadLists();
        held->hold(path);
    });
    return picker;
}

void MainWindow::createArtTree()
{
    // The art tree shows file names only.
    class ArtModel : public QFileSystemModel {
    public:
        int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    };
    auto* artModel = new ArtModel;
    artModel->setParent(this);
    // The tree is rooted below the working directory, not the base directory,
    // and is never re-rooted.
    const QString artRoot
        = QDir::cleanPath(QDir::currentPath() + "/" + QString::fromStdString(arcanum::ART_DIR));
    artModel->setRootPath(artRoot);
    artModel->sort(0);
    ui->artTree->setModel(artModel);
    ui->artTree->setRootIndex(artModel->index(artRoot));
}

void MainWindow::reloadLists()
{
    manager.reloadAll();
    updateFileList();
}

// Clearing takes the highlight away with the old items, which chooses
// nothing: every tab keeps its file and its edits, and the highlight comes
// back only on an item naming the file a tab holds (none in another game
// folder).
void MainWindow::updateFileList()
{
    ui->listScripts->clear();
    ui->listScripts->addItems(manager.scriptFiles);

    ui->treeMes->clear();
    for (const MesGroup& group : MES_GROUPS)
        addToMesTable({ group.text }, manager.*group.files);

    ui->protoList->clear();
    ui->protoList->addItems(manager.protoFiles);

    // The first fill comes before the later lists have their pickers.
    for (FilePicker* picker : { scriptPicker.get(), mesPicker.get(), protoPicker.get() })
        if (picker)
            picker->findHeldAgain();
}

void MainWindow::addToMesTable(QStringList header, const QStringList& files)
{
    auto* group = new QTreeWidgetItem(header);
    for (const QString& name : files)
        group->addChild(new QTreeWidgetItem(QStringList { name }));
    ui->treeMes->addTopLevelItem(group);
    group->setExpanded(true);
}

void MainWindow::on_actionConfigure_triggered()
{
    const QString before = manager.getBaseDirPath();
    DialogOptions options(this, &manager);
    options.exec();
    if (manager.getBaseDirPath() != before)
        reloadLists();
}

void MainWindow::on_actionExit_triggered()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    const QStringList tabs = tabsWithEdits();
    if (!tabs.isEmpty()
        && !yesNoDlg(tr("Quit?"),
            tr("Unsaved changes in: %1. Really quit and lose them?").arg(tabs.join(QStringLiteral(", "))))) {
        event->ignore();
        return;
    }
    event->accept();
}

QList<EditorTab*> MainWindow::editors() const
{
    QList<EditorTab*> found;
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        found << ui->tabWidget->widget(i)->findChild<EditorTab*>();
    return found;
}

QStringList MainWindow::tabsWithEdits() const
{
    const QList<EditorTab*> tabEditors = editors();
    QStringList names;
    for (int i = 0; i < tabEditors.size(); ++i)
        if (tabEditors[i]->isModified())
            names << ui->tabWidget->tabText(i);
    return names;
}

void MainWindow::showCurrentNotice()
{
    const QString text = editors().value(ui->tabWidget->currentIndex())->noticeText();
    if (text.isEmpty())
        ui->statusBar->clearMessage();
    else
        ui->statusBar->showMessage(text);
}

void MainWindow::on_actionAbout_triggered()
{
    DialogAbout about(this);
    about.exec();
}

QString MainWindow::listedFile(const QString& folder, const QModelIndex& item) const
{
    return manager.getBaseDirPath() + "/" + folder + item.data().toString();
}

// Only file items name a file: they have a group above them and nothing below.
QString MainWindow::messageFile(const QModelIndex& item) const
{
    if (!item.parent().isValid() || ui->treeMes->model()->hasChildren(item))
        return QString();
    const QString groupText = item.parent().data().toString();
    for (const MesGroup& group : MES_GROUPS)
        if (groupText == group.text)
            return manager.getBaseDirPath() + "/" + group.folder + item.data().toString();
    return QString();
}

QString MainWindow::spriteFile(const QModelIndex& item) const
{
    auto* model = qobject_cast<QFileSystemModel*>(ui->artTree->model());
    if (!model)
        return QString();
    const QFileInfo info = model->fileInfo(item);
    if (info.isDir() || info.suffix().toUpper() != QLatin1String("ART"))
        return QString();
    // The model spells paths below the file system's root with a doubled
    // first slash, which the user would see in messages.
    return QDir::cleanPath(info.filePath());
}

void MainWindow::on_listScripts_itemSelectionChanged()
{
    scriptPicker->chooseHighlighted();
}

void MainWindow::on_treeMes_itemSelectionChanged()
{
    mesPicker->chooseHighlighted();
}

void MainWindow::on_artTree_activated(QModelIndex index)
{
    artPicker->choose(index);
}

void MainWindow::on_protoList_itemSelectionChanged()
{
    protoPicker->chooseHighlighted();
}
