#pragma once

#include "Proto.h"
#include "RecordBeyondRows.h"

#include <QWidget>

#include <array>
#include <map>
#include <memory>

namespace Ui {
class ProtoScriptsWidget;
}
class QCheckBox;
class QToolButton;

// Edits the Scripts record of a movable prototype: one row per script point,
// whose check box attaches a script there and whose button shows the script
// and opens DialogProtoScript on it.
class ProtoScriptsWidget : public QWidget {
    Q_OBJECT

public:
    explicit ProtoScriptsWidget(QWidget* parent = nullptr);
    ~ProtoScriptsWidget() override;

    void setScripts(const arcanum::Proto::Scripts* record);
    // Writes the checked rows into the record, followed by what the record
    // held beyond the rows when it was set; its kept words keep what they
    // held.
    void getScripts(arcanum::Proto::Scripts* record);

    static constexpr int POINTS = int(arcanum::Proto::SCRIPT_POINT_COUNT);

signals:
    void beenEdited();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_groupBox_toggled(bool);
    void checkToggled();

private:
    void editScript(int point);
    void updateControls();
    void updateButtons();
    void reportEdit();
    arcanum::Proto::ScriptArgs& argsAt(int point);

    std::unique_ptr<Ui::ProtoScriptsWidget> ui;
    std::array<QCheckBox*, POINTS> checks {};
    std::array<QToolButton*, POINTS> buttons {};
    std::map<arcanum::Proto::ScriptPoint, arcanum::Proto::ScriptArgs> argsByPoint;
    RecordBeyondRows<arcanum::Proto::ScriptArgs, arcanum::Proto::Scripts::MAX_SCRIPTS> beyondRows;
    bool updating = false;
};
