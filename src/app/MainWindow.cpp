#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ArcanumConstants.h"
#include "ArtWidget.h"
#include "DialogAbout.h"
#include "DialogOptions.h"
#include "DialogueEditWidget.h"
#include "EmbeddedImages.h"
#include "GuiSettings.h"
#include "MesWidget.h"
#include "ProtoWidget.h"
#include "ScriptWidget.h"
#include "YesNoDlg.h"

#include <QCloseEvent>
#include <QFileSystemModel>
#include <QSignalBlocker>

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

// Puts a list's selection back on the named file, or on none when the list no
// longer holds it, without reporting the change as a new choice.
void reselect(QListWidget* list, const QString& name)
{
    const QSignalBlocker quiet(list);
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) {
        list->setCurrentItem(nullptr);
        list->clearSelection();
    } else {
        list->setCurrentItem(found.first());
    }
}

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

    // Filling the lists selects nothing, so no editor loads a file at start.
    updateFileList();

    mesWidget = new MesWidget(nullptr, QCoreApplication::translate("MesWidget", "UTF-8"));
    ui->mesLayout->addWidget(mesWidget);
    connect(
        mesWidget, &MesWidget::notice, this, [this](const QString& text) { keepNotice(mesWidget, text); });

    // The dialogue editor opens and saves its files itself.
    dialogueWidget = new DialogueEditWidget;
    ui->verticalLayout_9->addWidget(dialogueWidget);
    connect(dialogueWidget, &DialogueEditWidget::notice, this,
        [this](const QString& text) { keepNotice(dialogueWidget, text); });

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

    artWidget = new ArtWidget;
    ui->artLayout->addWidget(artWidget);

    protoWidget = new ProtoWidget;
    ui->protoLayout->addWidget(protoWidget);

    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::showCurrentNotice);
}

MainWindow::~MainWindow() = default;

void MainWindow::updateFileList()
{
    ui->listScripts->clear();
    ui->listScripts->addItems(manager.scriptFiles);

    ui->treeMes->clear();
    for (const MesGroup& group : MES_GROUPS)
        addToMesTable({ group.text }, manager.*group.files);

    ui->protoList->clear();
    ui->protoList->addItems(manager.protoFiles);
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
    if (manager.getBaseDirPath() != before) {
        manager.reloadAll();
        updateFileList();
    }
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

bool MainWindow::mayReplaceEdits(bool editorModified)
{
    return !editorModified
        || yesNoDlg(tr("Load new file?"), tr("You have unsaved changes. Really load a new file?"));
}

void MainWindow::keepNotice(const QWidget* editor, const QString& text)
{
    notices.insert(editor, text);
    showCurrentNotice();
}

void MainWindow::showCurrentNotice()
{
    const QWidget* page = ui->tabWidget->currentWidget();
    for (auto it = notices.cbegin(); it != notices.cend(); ++it) {
        if (page->isAncestorOf(it.key())) {
            ui->statusBar->showMessage(it.value());
            return;
        }
    }
    ui->statusBar->clearMessage();
}

QStringList MainWindow::tabsWithEdits() const
{
    const std::pair<const QWidget*, bool> editors[] = {
        { scriptWidget, scriptWidget->isModified() },
        { mesWidget, mesWidget->isModified() },
        { dialogueWidget, dialogueWidget->isModified() },
        { artWidget, artWidget->isModified() },
        { protoWidget, protoWidget->isModified() },
    };
    QStringList names;
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        for (const auto& [editor, modified] : editors)
            if (modified && ui->tabWidget->widget(i)->isAncestorOf(editor))
                names << ui->tabWidget->tabText(i);
    return names;
}

void MainWindow::on_actionAbout_triggered()
{
    DialogAbout about(this);
    about.exec();
}

void MainWindow::on_listScripts_itemSelectionChanged()
{
    const QListWidgetItem* current = ui->listScripts->currentItem();
    if (!current)
        return;
    if (!mayReplaceEdits(scriptWidget->isModified())) {
        reselect(ui->listScripts, shownScript);
        return;
    }
    shownScript = current->text();
    scriptWidget->loadScript(manager.getBaseDirPath() + "/" + arcanum::SCRIPTS_DIR + shownScript);
}

void MainWindow::on_treeMes_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // Only file items load: they have a group above them and nothing below.
    if (!current || !current->parent() || current->childCount() > 0)
        return;
    if (!mayReplaceEdits(mesWidget->isModified())) {
        const QSignalBlocker quiet(ui->treeMes);
        ui->treeMes->setCurrentItem(previous);
        return;
    }
    const QString groupText = current->parent()->text(0);
    for (const MesGroup& group : MES_GROUPS) {
        if (groupText == group.text) {
            mesWidget->loadMes(manager.getBaseDirPath() + "/" + group.folder + current->text(0));
            return;
        }
    }
}

void MainWindow::on_artTree_activated(QModelIndex index)
{
    auto* model = qobject_cast<QFileSystemModel*>(ui->artTree->model());
    if (!model)
        return;
    const QFileInfo info = model->fileInfo(index);
    if (info.isDir() || info.suffix().toUpper() != QLatin1String("ART"))
        return;
    if (!mayReplaceEdits(artWidget->isModified())) {
        const QModelIndex shown = shownSprite.isEmpty() ? QModelIndex() : model->index(shownSprite);
        ui->artTree->setCurrentIndex(shown);
        return;
    }
    // The model spells paths below the file system's root with a doubled
    // first slash, which the user would see in messages.
    shownSprite = QDir::cleanPath(info.filePath());
    artWidget->loadArt(QFile::encodeName(shownSprite).toStdString());
}

void MainWindow::on_protoList_itemSelectionChanged()
{
    const QListWidgetItem* current = ui->protoList->currentItem();
    if (!current)
        return;
    if (!mayReplaceEdits(protoWidget->isModified())) {
        reselect(ui->protoList, shownProto);
        return;
    }
    shownProto = current->text();
    const QString path = manager.getBaseDirPath() + "/" + arcanum::PROTO_DIR + shownProto;
    protoWidget->loadProto(QFile::encodeName(path).toStdString());
}
