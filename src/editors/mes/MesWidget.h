#pragma once

#include "EditorTab.h"
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <QWidget>

#include <memory>

namespace Ui {
class MesWidget;
}
namespace arcanum {
class Mesfile;
}
class QTextCodec;

// The Mes tab: one message file (or a dialogue file as an old-style table)
// with its commentary above an editable table of the entries, a larger view
// of the chosen cell and the chosen entry's line as it will be written. Every
// edit goes into the model at once; the text encoding can be changed.
class MesWidget : public EditorTab {
    Q_OBJECT

public:
    MesWidget(QWidget* parent, QString encodingName);
    ~MesWidget() override;

    // Opens the file in a new model of the kind its name asks for; never asks
    // about unsaved edits. A file that cannot be read, or holds no entry that
    // can, is named in a message box and leaves the tab empty.
    void loadMes(const QString& path);
    // Reads the current file again; edits are lost without a question.
    void reloadMes();

    // True while the model holds edits that no save has written.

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
    void tableToItemViewSync(int row, int column);
    void changeCellText(int row, int column);
    void updateCompleteLine();

private:
    void fillEncodingSelect();
    void showEncoding(const QString& name);
    // Reads model; the line telling why it cannot be shown, or an empty one.
    static QString readProblem(arcanum::Mesfile& model, QTextCodec* textCodec);
    void showModel(std::unique_ptr<arcanum::Mesfile> model);
    void refuseFile(const QString& path, const QString& problem);
    void warnAboutEncoding();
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
    void saveChangeToMem(int row, int column);
    void saveChangeToMemImpl(const QString& text, int row, int column);
    bool saveFile(const QString& path);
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
    int selectedRow = -1;
    int selectedColumn = -1;
};
