/*
 * A modal editor for a copy of one ScriptArgs value: setArgs loads it, the private slots react to
 * the script number, counter and per-bit check box controls, and getArgs returns the copy the
 * dialog holds, so a caller reads the result once the dialog has closed.
 */
#pragma once

#include "Proto.h"

#include <QDialog>

#include <array>
#include <memory>

namespace Ui {
class DialogProtoScript;
}
class QCheckBox;

// Edits the arguments of one attached script: its script number, its four
// counters and its 32 flag bits.
class DialogProtoScript : public QDialog {
    Q_OBJECT

public:
    explicit DialogProtoScript(QWidget* parent = nullptr);
    ~DialogProtoScript() override;

    void setArgs(const arcanum::Proto::ScriptArgs& args);
    // Returns the member by value, so the caller keeps the edits without holding on to the dialog.
    arcanum::Proto::ScriptArgs getArgs() const { return currentArgs; }

    static constexpr int FLAG_BITS = 32;
    static constexpr int FLAG_ROWS = 8;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_script_valueChanged(int value);
    void on_counter0_valueChanged(int value);
    void on_counter1_valueChanged(int value);
    void on_counter2_valueChanged(int value);
    void on_counter3_valueChanged(int value);
    void onBitToggled(bool);

private:
    void setCounter(int counter, int value);

    std::unique_ptr<Ui::DialogProtoScript> ui;
    arcanum::Proto::ScriptArgs currentArgs;
    std::array<QCheckBox*, FLAG_BITS> flagBoxes {};
    bool updating = false;
};
