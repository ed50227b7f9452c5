#include "WholeControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QLabel*>(widget) || qobject_cast<const QGroupBox*>(widget)
        || (qobject_cast<const QAbstractScrollArea*>(widget) && !qobject_cast<const QScrollBar*>(widget));
}

// The pieces of a spin box, a combo box or a list are sized by the control
// they belong to.
bool isPieceOfAControl(const QWidget* widget, const QWidget& area)
{
    for (const QWidget* above = widget->parentWidget(); above && above != &area;
         above = above->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(above) || qobject_cast<const QComboBox*>(above)
            || qobject_cast<const QAbstractItemView*>(above))
            return true;
    return false;
}

QSize needed(const QWidget* control)
{
    QSize need = control->minimumSizeHint();
    if (qobject_cast<const QPushButton*>(control))
        need.setWidth(std::max(need.width(), control->sizeHint().width()));
    return need.boundedTo(control->maximumSize());
}

bool isScrolledContents(const QWidget* widget)
{
    const QWidget* viewport = widget->parentWidget();
    const auto* scrollArea = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return scrollArea && scrollArea->widget() == widget;
}

// The first widget above control that shows only part of it: below the
// window, or below the contents of the scroll area it is in.
const QWidget* cutBy(const QWidget* control)
{
    for (const QWidget* above = control->parentWidget(); above; above = above->parentWidget()) {
        if (!above->rect().contains(QRect(control->mapTo(above, QPoint()), control->size())))
            return above;
        if (above->isWindow() || isScrolledContents(above))
            return nullptr;
    }
    return nullptr;
}

QString nameOf(const QWidget* widget)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    return QStringLiteral("%1 (%2%3)")
        .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()),
            text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Notes each layout request the application delivers while it lives.
class LayoutRequests : public QObject {
public:
    LayoutRequests() { QCoreApplication::instance()->installEventFilter(this); }

    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            seen = true;
        return false;
    }
};

// Where each widget of window is, with an empty place for a hidden one.
QList<QRect> places(const QWidget& window)
{
    QList<QRect> found { window.geometry() };
    for (const QWidget* widget : window.findChildren<QWidget*>())
        found << (widget->isVisible() ? widget->geometry() : QRect());
    return found;
}

} // namespace

namespace testsupport {

QStringList scrolledSideways(const QWidget& area)
{
    QStringList sideways;
    for (const QScrollArea* form : area.findChildren<QScrollArea*>())
        if (form->isVisible() && form->horizontalScrollBar()->isVisible())
            sideways << QStringLiteral("%1 shows %2 of %3 pixels across")
                            .arg(nameOf(form))
                            .arg(form->viewport()->width())
                            .arg(form->widget() ? form->widget()->width() : 0);
    return sideways;
}

bool settleLayouts(const QWidget& window)
{
    // A pass can hand a layout request on to the layout above without
    // moving anything yet: such a pass is not rest either.
    LayoutRequests requests;
    // Far more passes than the deepest chain of layouts takes.
    for (int pass = 0; pass < 100; ++pass) {
        const QList<QRect> before = places(window);
        requests.seen = false;
        QCoreApplication::processEvents();
        if (!requests.seen && places(window) == before)
            return true;
    }
    return false;
}

QStringList cutControls(const QWidget& area)
{
    QStringList cut;
    for (const QWidget* widget : area.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !isControl(widget) || isPieceOfAControl(widget, area))
            continue;
        const QSize need = needed(widget);
        if (widget->width() < need.width() || widget->height() < need.height())
            cut << QStringLiteral("%1 is %2, needs %3")
                       .arg(nameOf(widget), sizeText(widget->size()), sizeText(need));
        if (const QWidget* clip = cutBy(widget))
            cut << QStringLiteral("%1 at %2,%3 reaches out of %4")
                       .arg(nameOf(widget))
                       .arg(widget->mapTo(clip, QPoint()).x())
                       .arg(widget->mapTo(clip, QPoint()).y())
                       .arg(nameOf(clip));
    }
    return cut;
}

} // namespace testsupport
