#include "WheelGuard.h"

#include "ApplicationFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

bool takesWheelValues(const QObject* object)
{
    return qobject_cast<const QAbstractSpinBox*>(object) || qobject_cast<const QComboBox*>(object);
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || !takesWheelValues(watched))
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Polish) {
            // The default wheel focus would hand the control the focus on
            // the first turn of the wheel, before this guard sees the turn.
            if (control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel && !control->hasFocus()) {
            // An ignored wheel event goes on to the parent, which scrolls.
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void installWheelGuard()
{
    installApplicationFilter<WheelGuard>();
}
