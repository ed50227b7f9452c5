#include "MesWidgetFixture.h"

#include "Warnings.h"
#include "WidgetLookup.h"

#include <QAbstractButton>
#include <QTest>

using namespace mesfixtures;

void MesWidgetFixture::init()
{
    testsupport::failOnUnexpectedWarnings();
    dir = std::make_unique<QTemporaryDir>();
    widget = std::make_unique<MesWidget>(nullptr, QStringLiteral("UTF-8"));
    widget->resize(900, 700);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    table = testsupport::child<QTableWidget>(*widget, "table");
    itemView = testsupport::child<QPlainTextEdit>(*widget, "itemView");
    completeLine = testsupport::child<QLineEdit>(*widget, "completeLine");
    saveButton = testsupport::child<QPushButton>(*widget, "saveButton");
    saveAsButton = testsupport::child<QPushButton>(*widget, "saveAsButton");
    reloadButton = testsupport::child<QPushButton>(*widget, "reloadButton");
    encodingSelect = testsupport::child<QComboBox>(*widget, "encodingSelect");
}

void MesWidgetFixture::cleanup()
{
    QCOMPARE(testsupport::pendingAnswers(), 0);
    widget.reset();
}

QString MesWidgetFixture::fixture(const QString& name, const QByteArray& bytes)
{
    const QString path = dir->filePath(name);
    if (!writeFile(path, bytes))
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

void MesWidgetFixture::clickCell(int row, int column, Qt::MouseButton button)
{
    const QRect rect = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), button, {}, rect.center());
}

void MesWidgetFixture::editCell(int row, int column, const QString& text)
{
    table->setCurrentCell(row, column);
    table->editItem(table->item(row, column));
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text through a queued call.
    QTRY_COMPARE(table->item(row, column)->text(), text);
}

void MesWidgetFixture::saveAs(const QString& path)
{
    testsupport::answerFileDialog(path);
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
}

void MesWidgetFixture::answerTwoMessageBoxes(
    QMessageBox::StandardButton first, QMessageBox::StandardButton second)
{
    testsupport::answerNextModal([=](QWidget* modal) {
        testsupport::answerMessageBox(second);
        static_cast<QMessageBox*>(modal)->button(first)->click();
    });
}
