#pragma once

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
class MesWidget : public QWidget {
    Q_OBJECT

public:
    MesWidget(QWidget* parent, QString encodingName);
    ~MesWidget() override;

    // Opens the file in a new model of the kind its name asks for; never asks
    // about unsaved edits.
    void loadMes(const QString& path);
    // Reads the current file again; edits are lost without a question.
    void reloadMes();

    // True while the model holds edits that no save has written.
    bool isModified() const { return modified; }

    // Names and aliases of every codec the toolkit offers, in its order.
    static const QList<QByteArray> encodingList;

protected:
    void changeEvent(QEvent* event) override;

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
    void fillEncodingSelect(const QString& encodingName);
    void updateItems();
    void setHeaders(int itemCount);
    // Cells of the number column: the default font made bold.
    void placeRow(int row, int itemCount, const QFont& indexFont);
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
    bool updating = false;
    bool modified = false;
    int selectedRow = -1;
    int selectedColumn = -1;
};
