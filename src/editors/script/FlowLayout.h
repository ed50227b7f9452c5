#pragma once

#include <QLayout>
#include <QList>

// Places its widgets left to right and wraps to a new row, like words in a
// paragraph, so a statement's pieces take as many rows as the width needs.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int spacing);
    FlowLayout(QWidget* parent, int margin, int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The height the items need in rect's width; places them unless testOnly.
    int doLayout(const QRect& rect, bool testOnly) const;

private:
    QList<QLayoutItem*> items;
};
