#pragma once

#include <QColor>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QEvent;
class QWidget;

// Answers the modal dialogs that code under test opens with exec() or with
// Qt's static convenience functions. Arm an answer first, then trigger the
// action: the answer runs inside the dialog's own event loop as soon as the
// dialog becomes the active modal widget.
namespace testsupport {

using ModalHandler = std::function<void(QWidget* modal)>;

// Hands the next modal widget that appears (not one already open) to handler.
// An answer not used within timeoutMs is dropped and counts as unanswered.
void answerNextModal(ModalHandler handler, int timeoutMs = 5000);

// Message boxes, including yesNoDlg: presses the given standard button.
void answerMessageBox(QMessageBox::StandardButton button);

// Where a file chooser opened: its folder and the name it had selected.
struct ChooserStart {
    QString folder;
    QString name;
};

// QFileDialog (open, save and directory choosers): chooses path, or cancels
// when path is empty; start (when given) records where it opened.
void answerFileDialog(const QString& path, ChooserStart* start = nullptr);

// QColorDialog: chooses colour, or cancels when the colour is invalid.
void answerColorDialog(const QColor& colour);

// Any other dialog: accepts or rejects it.
void answerDialog(bool accept);

// Number of armed answers that have not run yet (0 once every dialog that was
// expected has appeared and been answered).
int pendingAnswers();

// Text of the last message box answered, for checking what the user was told.
QString lastMessageBoxText();

// Runs action and closes every modal widget that opens meanwhile, for
// checking that nothing asked or warned: the texts of those that opened (a
// message box's text, else the window title), none when nothing did.
QStringList modalsDuring(const std::function<void()>& action);

// Runs action and answers every message box it opens with answer (or rejects
// one without that button), leaving other dialogs to the answers armed above:
// the boxes' texts in the order they came. A question the test did not
// expect then fails the test instead of waiting for a user.
QStringList messageBoxesDuring(
    const std::function<void()>& action, QMessageBox::StandardButton answer = QMessageBox::Ok);

// Counts the message boxes shown while it lives, however they are answered.
class MessageBoxCounter : public QObject {
public:
    MessageBoxCounter();
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace testsupport
