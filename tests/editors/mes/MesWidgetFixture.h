#pragma once

#include "MesFixtures.h"
#include "MesWidget.h"
#include "ModalAnswer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

// A shown Mes tab of its own for each test function, with its controls at
// hand, and the steps a user takes in it.
class MesWidgetFixture : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

protected:
    // A file of these bytes in the test's own folder.
    QString fixture(const QString& name, const QByteArray& bytes);
    void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton);
    // Types text into the cell's own editor (ASCII only, as the key helper
    // takes) and commits it with Return.
    void editCell(int row, int column, const QString& text);
    void saveAs(const QString& path);

    // Presses `first` in the next message box and `second` in the one that
    // follows it.
    static void answerTwoMessageBoxes(QMessageBox::StandardButton first, QMessageBox::StandardButton second);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MesWidget> widget;
    QTableWidget* table = nullptr;
    QPlainTextEdit* itemView = nullptr;
    QLineEdit* completeLine = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* reloadButton = nullptr;
    QComboBox* encodingSelect = nullptr;
};
