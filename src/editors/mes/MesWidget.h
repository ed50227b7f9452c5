#pragma once

#include "EditorTab.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>

struct SaveFailure;

namespace Ui {
class MesWidget;
}
namespace arcanum {
class Mesfile;
}
class QTextCodec;

// The Mes tab: one message file (or a dialogue file as an old-style table)
// with its commentary above an editable table of the entries, a larger view
// of the table's current cell and that entry's line as it will be written.
// Every edit goes into the model at once; the text encoding can be changed.
class MesWidget : public EditorTab {
    Q_OBJECT

public:
    MesWidget(QWidget* parent, QString encodingName);
    ~MesWidget() override;

    // Opens the file in a new model of the kind its name asks for; never asks
    // about unsaved edits. A file that cannot be read, or holds entries none
    // of which can, is named in a message box and leaves the tab empty; a
    // file not read exactly in the chosen encoding, and a dialogue file with
    // lines that could not be read, are shown and named in one.
    void loadMes(const QString& path);
    // Reads the current file again; edits are lost without a question.
    void reloadMes();

    // Names and aliases of every codec the toolkit offers, sorted ignoring
    // case. Asking the toolkit takes long enough to be felt at start-up, so
    // the list is made when it is first needed.
    static const QList<QByteArray>& encodingList();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_editCommentary_textChanged();
    void on_reloadButton_clicked();
    void on_saveButton_clicked();
    void on_saveAsButton_clicked();
    void itemViewToTableSync();
    void encodingChange(QString text);
    // Shows the table's current cell, or none, in the item view and the line
    // view; whatever made it current.
    void tableToItemViewSync(int row, int column);
    void changeCellText(int row, int column);
    void updateCompleteLine();

private:
    void fillEncodingSelect();
    void showEncoding(const QString& name);
    // Reads model; the line telling why it cannot be shown, or an empty one.
    static QString readProblem(arcanum::Mesfile& model, QTextCodec* textCodec);
    // tellAboutFile: also name in a box what is wrong with a file that is
    // shown (not for a file the tab has just written itself).
    void openFile(const QString& path, bool tellAboutFile);
    void showModel(std::unique_ptr<arcanum::Mesfile> model);
    void refuseFile(const QString& path, const QString& problem);
    void warnAboutEncoding();
    void warnAboutUnreadLines();
    bool showsDialogueFile() const;
    // After each load: how many entries of the file are kept as written
    // because they could not be parsed, and where the first one is; an empty
    // text when there is nothing to say.
    QString composeNotice() const;
    void updateItems();
    void setHeaders(int itemCount);
    // Cells of the number column: the default font made bold.
    void placeRow(int row, int itemCount, const QFont& indexFont);
    void setItemViewText(const QString& text);
    void updateControls();
    void setModifiedState(bool m);
    void clear();

    // Only the items and the comment of an entry that could be read can be
    // edited: the writer puts any other entry back from the text it was read
    // from.
    bool isEditable(int row, int column) const;
    // What the model holds for a cell.
    QString cellValue(int row, int column) const;
    void saveChangeToMemImpl(const QString& text, int row, int column);
    // True while the model differs from the file as read or last saved.
    bool holdsEdits() const;
    // A save the model would refuse whatever the user answers (the file was
    // not read exactly, or the encoding cannot hold a character) is refused
    // before any question; true when it was.
    bool refusedBeforeAsking();
    SaveFailure saveFailure() const;
    // The file holds every edit now.
    void keepAsSaved();
    bool hasSelectedCell() const { return selectedRow >= 0 && selectedColumn >= 0; }

    std::unique_ptr<Ui::MesWidget> ui;
    std::unique_ptr<arcanum::Mesfile> mesfile;
    QTextCodec* codec = nullptr;
    // The selector's entry for codec, shown again when a change is undone.
    QString shownEncoding;
    bool encodingSelectFilled = false;
    // Exactly what the item view and the commentary box were given, which
    // their documents cannot give back (see ExactText.h).
    QString itemViewText;
    bool updating = false;
    // The table's current cell as the item view shows it; -1 for none.
    int selectedRow = -1;
    int selectedColumn = -1;
    // Each cell edited since the file was read or last saved, with the text
    // it held then; a cell typed back to that text leaves the map.
    std::map<std::pair<int, int>, QString> editedCells;
    QString savedCommentary;
};
