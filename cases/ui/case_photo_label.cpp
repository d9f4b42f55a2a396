#include "cases/ui/case_photo_label.h"

#include <QImageReader>
#include <QPainter>

CCasePhotoLabel::CCasePhotoLabel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(120, 150);
}

void CCasePhotoLabel::SetPicturePath(const QString& path) {
    m_path = path;
    m_image = QImage();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        m_image = reader.read();
    }
    update();
}

void CCasePhotoLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_image.isNull()) return;
    const QRect area = contentsRect().adjusted(2, 2, -2, -2);
    const QSize size = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                       size.width(), size.height());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}
