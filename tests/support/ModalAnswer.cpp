/*
 * Answers modal windows that tests open by polling for the active modal widget and acting on it
 * from a timer. answerNextModal is the shared step: the answer functions built on it each give it
 * a handler for one kind of dialog. The file-scope counter holds how many answers still wait for a
 * modal, and the stored text keeps the last message box answered. modalsDuring and
 * messageBoxesDuring poll only while their action runs, and MessageBoxCounter counts message boxes
 * that are shown.
 */
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace testsupport {

namespace {

// Goes up for every answer asked for and down only when a modal is handed to its handler, so an
// answer whose wait expired stays counted.
int pending = 0;
QString messageText;

} // namespace

void answerNextModal(ModalHandler handler, int timeoutMs)
{
    // Held in a QPointer so that a modal already open when the answer is asked for is not taken as
    // the new one. Once that modal is deleted, the pointer is null and any modal matches.
    QPointer<QWidget> alreadyOpen = QApplication::activeModalWidget();
    QDeadlineTimer deadline(timeoutMs);
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    ++pending;
    QObject::connect(poll, &QTimer::timeout, poll, [=]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != alreadyOpen) {
            poll->stop();
            // deleteLater and not delete, because the timer is the sender of the signal that is
            // running.
            poll->deleteLater();
            --pending;
            handler(modal);
        } else if (deadline.hasExpired()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

void answerMessageBox(QMessageBox::StandardButton button)
{
    answerNextModal([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            qWarning("answerMessageBox: the modal widget is a %s", modal->metaObject()->className());
            modal->close();
            return;
        }
        messageText = box->text();
        // A box without the asked-for button is rejected, so the test never hangs on it.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

void answerFileDialog(const QString& path, ChooserStart* start)
{
    answerNextModal([path, start](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser) {
            qWarning("answerFileDialog: the modal widget is a %s", modal->metaObject()->className());
            modal->close();
            return;
        }
        if (start) {
            // The chooser's folder and first selected name are recorded before it is answered,
            // even when it is then rejected.
            start->folder = chooser->directory().absolutePath();
            start->name = QFileInfo(chooser->selectedFiles().value(0)).fileName();
        }
        if (path.isEmpty()) {
            chooser->reject();
            return;
        }
        // A save chooser is accepted as the user's click on its button
        // does, so that one which asks itself before replacing a file shows
        // the test that question. An open chooser takes the path as it
        // stands, as for a file that went away while it was open.
        chooser->selectFile(path);
        if (chooser->acceptMode() == QFileDialog::AcceptSave)
            static_cast<QDialog*>(chooser)->accept();
        else
            static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
    });
}

void answerColorDialog(const QColor& colour)
{
    answerNextModal([colour](QWidget* modal) {
        auto* chooser = qobject_cast<QColorDialog*>(modal);
        if (!chooser) {
            qWarning("answerColorDialog: the modal widget is a %s", modal->metaObject()->className());
            modal->close();
            return;
        }
        // An invalid colour stands for the user cancelling the dialog.
        if (!colour.isValid()) {
            chooser->reject();
            return;
        }
        chooser->setCurrentColor(colour);
        static_cast<QDialog*>(chooser)->accept();
    });
}

void answerDialog(bool accept)
{
    answerNextModal([accept](QWidget* modal) {
        // A modal widget that is not a QDialog can only be closed, so accept and reject both end
        // as a close for it.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            accept ? dialog->accept() : dialog->reject();
        else
            modal->close();
    });
}

int pendingAnswers()
{
    return pending;
}

QString lastMessageBoxText()
{
    return messageText;
}

QStringList modalsDuring(const std::function<void()>& action)
{
    QStringList opened;
    QTimer poll;
    poll.setInterval(5);
    // The timer lives on the stack, so it fires only while action runs an event loop, such as a
    // modal's own. Each modal it sees is recorded by its message text or window title and closed.
    QObject::connect(&poll, &QTimer::timeout, [&opened]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            opened << (box ? box->text() : modal->windowTitle());
            modal->close();
        }
    });
    poll.start();
    action();
    return opened;
}

QStringList messageBoxesDuring(const std::function<void()>& action, QMessageBox::StandardButton answer)
{
    QStringList shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&shown, answer]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // An active box that is no longer visible has already been answered; skipping it keeps one
        // box from being recorded twice.
        if (!box || !box->isVisible())
            return;
        shown << box->text();
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    });
    poll.start();
    action();
    return shown;
}

MessageBoxCounter::MessageBoxCounter()
{
    // The filter is installed on the application, so it sees the events of every object.
    qApp->installEventFilter(this);
}

bool MessageBoxCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
        ++count;
    // Returning false lets every event go on to its object unchanged.
    return false;
}

} // namespace testsupport
