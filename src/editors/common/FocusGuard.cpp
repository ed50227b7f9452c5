#include "FocusGuard.h"

#include "ApplicationFilter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Shift, Control, Meta, Alt and the lock keys, pressed alone, type nothing.
bool onlyModifier(const QKeyEvent& key)
{
    return (key.key() >= Qt::Key_Shift && key.key() <= Qt::Key_ScrollLock) || key.key() == Qt::Key_AltGr;
}

// The scrolled forms that widget lies in, innermost first.
QList<QScrollArea*> formsHolding(const QWidget* widget)
{
    QList<QScrollArea*> forms;
    for (QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        auto* form = qobject_cast<QScrollArea*>(outer);
        if (form && form->widget() && form->widget() != widget && form->widget()->isAncestorOf(widget))
            forms << form;
    }
    return forms;
}

bool wholeInView(const QWidget* widget, const QList<QScrollArea*>& forms)
{
    for (const QScrollArea* form : forms) {
        const QWidget* viewport = form->viewport();
        if (!viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint()), widget->size())))
            return false;
    }
    return true;
}

// Scrolls form so that all of widget shows, with room around it as Qt's own
// ensureWidgetVisible leaves; a widget larger than the view shows where its
// cursor is, as there.
void bringIntoView(QScrollArea* form, QWidget* widget)
{
    const QRect place(widget->mapTo(form->widget(), QPoint()), widget->size());
    const QSize view = form->viewport()->size();
    if (place.width() > view.width() || place.height() > view.height()) {
        form->ensureWidgetVisible(widget);
        return;
    }
    const int room = 50;
    form->ensureVisible(place.center().x(), place.center().y(),
        std::min(place.width() / 2 + room, view.width() / 2),
        std::min(place.height() / 2 + room, view.height() / 2));
}

// Whether Qt gave the focus on this click: to the widget clicked or to the
// first one around it that takes the focus by a click.
bool takesClickFocus(const QWidget* clicked)
{
    for (const QWidget* widget = clicked; widget; widget = widget->parentWidget()) {
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

bool onScrollBar(const QWidget* clicked)
{
    for (const QWidget* widget = clicked; widget && !widget->isWindow(); widget = widget->parentWidget())
        if (qobject_cast<const QScrollBar*>(widget))
            return true;
    return false;
}

class FocusGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Polish:
            clickFocusToTheContents(widget);
            break;
        case QEvent::MouseButtonPress:
            // Passed on to the widgets around it, a click comes here again.
            if (event->spontaneous()
                && !widget->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                clickedOutsideFields(widget);
            break;
        case QEvent::KeyPress:
            if (widget == QApplication::focusWidget() && !onlyModifier(*static_cast<QKeyEvent*>(event)))
                for (QScrollArea* form : formsHolding(widget))
                    bringIntoView(form, widget);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Qt gives a click's focus to the first widget from the one clicked
    // outwards that takes the focus by a click. A scroll area takes it, and
    // so a click on its scroll bars would take the focus from the field being
    // scrolled; the form it scrolls takes it instead, which the labels, group
    // boxes and the space between the fields lie on. Keys the form does not
    // take go on to the scroll area, which scrolls. A Tab stop it had stays.
    static void clickFocusToTheContents(QWidget* widget)
    {
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            area->setFocusPolicy(area->focusPolicy() & Qt::TabFocus ? Qt::TabFocus : Qt::NoFocus);
            return;
        }
        const QWidget* viewport = widget->parentWidget();
        const auto* area = qobject_cast<const QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
        if (area && area->widget() == widget && widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::ClickFocus);
    }

    // A click that gave no widget the focus (on a header above a form, for
    // example) leaves it where it was; where that is a field scrolled out
    // of view, the keys would edit it unseen, so its form takes the focus.
    static void clickedOutsideFields(QWidget* clicked)
    {
        QWidget* field = QApplication::focusWidget();
        if (!field || field->window() != clicked->window() || takesClickFocus(clicked)
            || onScrollBar(clicked))
            return;
        const QList<QScrollArea*> forms = formsHolding(field);
        if (!forms.isEmpty() && !wholeInView(field, forms))
            forms.front()->widget()->setFocus(Qt::MouseFocusReason);
    }
};

} // namespace

void installFocusGuard()
{
    installApplicationFilter<FocusGuard>();
}
