#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ui {
class HexWidget;
}

// A read-only table of the bytes of a run the model keeps without
// interpreting it, twenty to a row, with the file offset of the chosen cell.
class HexWidget : public QWidget {
    Q_OBJECT

public:
    explicit HexWidget(QWidget* parent = nullptr);
    ~HexWidget() override;

    void setLabel(const QString& text);
    // Shows a copy of the bytes; base is the file offset of the first one.
    void setData(const unsigned char* bytes, unsigned long length, unsigned int base);

    static constexpr int BYTES_PER_ROW = 20;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_table_itemSelectionChanged();

private:
    std::unique_ptr<Ui::HexWidget> ui;
    std::vector<std::uint8_t> data;
    std::uint32_t base = 0;
};
