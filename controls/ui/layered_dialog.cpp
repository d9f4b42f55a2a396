#include "controls/ui/layered_dialog.h"

#include <QGuiApplication>
#include <QVBoxLayout>

#include "controls/color_key.h"
#include "controls/sys_colors.h"
#include "platform/ui/control_id.h"

CLayeredDialog::CLayeredDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint), m_child(new QWidget(this)) {
    platform::setControlId(m_child, IDC_CHILD);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SysColor(COLOR_BTNFACE));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_child);
}

bool CLayeredDialog::OnInitDialog() {
    // Wayland has no window shapes from pixels: stay opaque there.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    const QImage picture = grab().toImage();
    if (picture.isNull()) return false;
    const QRegion keep = RegionWithoutColor(picture, SysColor(COLOR_BTNFACE).rgb());
    if (keep.isEmpty()) return false;
    setMask(keep);
    return true;
}

void CLayeredDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    OnInitDialog();
}
