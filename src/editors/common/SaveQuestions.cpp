#include "SaveQuestions.h"

#include "YesNoDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("SaveQuestions", text);
}

bool mayOverwriteChanged(const QString& path)
{
    return yesNoDlg(tr("File changed on disk"),
        tr("%1 changed on disk since it was opened. Overwrite it?").arg(QDir::toNativeSeparators(path)));
}

bool mayWriteInPlace(const QString& path)
{
    const QFileInfo file(path);
    return yesNoDlg(tr("Overwrite in place?"),
        tr("The folder %1 does not take new files, so %2 can only be overwritten in place, and an "
           "interrupted write can leave it incomplete. Overwrite it in place?")
            .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName()));
}

} // namespace

arcanum::SaveStatus saveAsking(
    const QString& path, const std::function<arcanum::SaveStatus(arcanum::SaveConsent)>& save)
{
    arcanum::SaveConsent consent;
    for (;;) {
        const arcanum::SaveStatus status = save(consent);
        if (status == arcanum::SaveStatus::ChangedOnDisk && !consent.overwriteChanged
            && mayOverwriteChanged(path))
            consent.overwriteChanged = true;
        else if (status == arcanum::SaveStatus::FolderTakesNoNewFiles && !consent.writeInPlace
            && mayWriteInPlace(path))
            consent.writeInPlace = true;
        else
            return status;
    }
}

QString chooseSavePath(QWidget* parent, const QString& caption, const QString& openFile,
    const QString& filter, const QString& extension)
{
    QFileDialog dialog(parent, caption, openFile.isEmpty() ? QDir::currentPath() : openFile, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    // A chooser of the desktop's own may give the name back as typed.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1Char('.') + extension : chosen;
}
