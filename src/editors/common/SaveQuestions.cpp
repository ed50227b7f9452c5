#include "SaveQuestions.h"

#include "YesNoDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("SaveQuestions", text);
}

// The question each status that is one puts to the user; which statuses
// those are, and what a Yes to each allows, is said beside the statuses.
SaveQuestion questionOf(arcanum::SaveStatus status, const QString& path)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    switch (status) {
    case arcanum::SaveStatus::ChangedOnDisk:
        return { tr("File changed on disk"),
            tr("%1 changed on disk since it was opened. Overwrite it?").arg(QDir::toNativeSeparators(path)) };
    case arcanum::SaveStatus::FolderTakesNoNewFiles:
        return { tr("Overwrite in place?"),
            tr("The folder %1 does not take new files, so %2 can only be overwritten in place, and an "
               "interrupted write can leave it incomplete. Overwrite it in place?")
                .arg(folder, file.fileName()) };
    case arcanum::SaveStatus::OnlyOwnerMayReplace:
        return { tr("Overwrite in place?"),
            tr("In the folder %1 only the owner of %2 may replace it, so it can only be overwritten in "
               "place, and an interrupted write can leave it incomplete. Overwrite it in place?")
                .arg(folder, file.fileName()) };
    default:
        return {};
    }
}

// Asks the question a save stopped at, or would stop at; the consent given
// is added to consent. False when the user said No.
bool consentTo(arcanum::SaveStatus question, const QString& path, arcanum::SaveConsent& consent)
{
    bool arcanum::SaveConsent::*const given = arcanum::consentAskedBy(question);
    if (!given)
        return true;
    const SaveQuestion asking = questionOf(question, path);
    return consent.*given = yesNoDlg(asking.title, asking.text);
}

// Asked as Qt's own chooser asks it, which is told not to.
SaveQuestion replaceQuestion(const QString& caption, const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    return { caption, tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName()) };
}

} // namespace

bool saveAsking(QWidget* parent, const QString& path, const arcanum::FileStamp& stamp,
    const SaveQuestion& question, const SaveFailure& failure, const SaveFunction& save)
{
    arcanum::SaveConsent consent;
    const arcanum::SaveStatus expected = arcanum::questionBeforeSaving(path, stamp);
    if (expected != arcanum::SaveStatus::Saved) {
        if (!consentTo(expected, path, consent))
            return false;
    } else if (!question.text.isEmpty() && !yesNoDlg(question.title, question.text)) {
        return false;
    }
    arcanum::Diagnostic problem;
    for (;;) {
        const arcanum::SaveStatus status = save(consent, &problem);
        if (status == arcanum::SaveStatus::Saved)
            return true;
        if (!arcanum::isQuestion(status) || arcanum::consented(status, consent))
            break;
        // The file on disk changed between the question and the save, or
        // calls for a question that the look before could not foresee.
        if (!consentTo(status, path, consent))
            return false;
    }
    const QString heading
        = failure.heading.contains(QLatin1String("%1")) ? failure.heading.arg(path) : failure.heading;
    QMessageBox::warning(parent, failure.title, heading + QLatin1Char('\n') + problem.line);
    return false;
}

SaveQuestion overwriteQuestion()
{
    // Fixed texts, as the game's modders know them.
    return { QStringLiteral("Save"), QStringLiteral("Overwrite file?") };
}

QString chooseSavePath(QWidget* parent, const SaveAsChoice& choice)
{
    QFileDialog dialog(parent, choice.caption,
        choice.openFile.isEmpty() ? QDir::currentPath() : choice.openFile, choice.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(choice.extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    // A chooser of the desktop's own may give the name back as typed.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1Char('.') + choice.extension : chosen;
}

QString saveAsAsking(QWidget* parent, const SaveAsChoice& choice, const arcanum::FileStamp& stamp,
    const SaveFailure& failure, const SaveToFunction& save)
{
    const QString path = chooseSavePath(parent, choice);
    if (path.isEmpty())
        return QString();
    const bool saved = saveAsking(parent, path, stamp, replaceQuestion(choice.caption, path), failure,
        [&](arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
            return save(path, consent, problem);
        });
    return saved ? path : QString();
}
