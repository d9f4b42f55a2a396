#include "platform/ui/control_id.h"

#include <QVariant>

namespace platform {

namespace {
constexpr char kProperty[] = "vantorixControlId";
}

void setControlId(QWidget* widget, int id) {
    if (widget) widget->setProperty(kProperty, id);
}

int controlId(const QWidget* widget) {
    if (!widget) return 0;
    return widget->property(kProperty).toInt();
}

}  // namespace platform
