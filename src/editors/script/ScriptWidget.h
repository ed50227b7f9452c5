#pragma once

#include "EditorTab.h"
#include "Script.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ScriptWidget;
}
class StatementColumn;
class TokensWidget;

// The Script tab: the script number, its description and buttons above a
// scrolling column of statement rows, one per DO line and an IF, THEN and
// ELSE row per conditional line. Edits go straight into the model and change
// only the rows they concern; Save writes the model over the file it was
// loaded from.
class ScriptWidget : public EditorTab {
    Q_OBJECT

public:
    explicit ScriptWidget(QWidget* parent = nullptr);
    ~ScriptWidget() override;

    bool loadScript(const QString& path);
    void clear();
    void updateControls();
    void updateHeader();
    void updateCode();
    bool addIF(arcanum::Script::Ifcode code);
    bool addDO(arcanum::Script::Opcode code);

    const arcanum::Script& getScript() const { return script; }

    // Room for the description box to show every character it takes.
    QSize sizeHint() const override;

private slots:
    void on_buttonNewDO_pressed();
    void on_buttonNewIF_pressed();
    void on_editDesc_textEdited(const QString& text);
    void on_checkReadOnly_stateChanged(int state);
    void on_buttonSave_clicked();

    void onTokenChanged(TokensWidget* row);
    void onLineToChange(TokensWidget* row);
    void onLineToUp(TokensWidget* row);
    void onLineToDelete(TokensWidget* row);
    void onLineToDown(TokensWidget* row);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The one place the modified state changes; Save follows it.
    void setModified(bool value);
    // The model now holds what the file holds: as read, or as just written.
    void keepAsSaved();
    // Modified exactly while the model's bytes differ from the file's.
    void noteEdit();
    arcanum::Script::Header savedHeader() const;
    void connectRow(TokensWidget* row);
    bool lineAppended(bool accepted);

    std::unique_ptr<Ui::ScriptWidget> ui;
    arcanum::Script script;
    // The bytes of the file as read or last saved.
    QByteArray savedBytes;
    // Declared after the model it shows, and gone before the form's widgets.
    std::unique_ptr<StatementColumn> column;
};
