#pragma once

// The case photo preview: a sunken frame that paints the picture scaled to
// fit, keeping its proportions; an empty path shows nothing.

#include <QFrame>
#include <QImage>
#include <QString>

class CCasePhotoLabel : public QFrame {
public:
    explicit CCasePhotoLabel(QWidget* parent = nullptr);

    void SetPicturePath(const QString& path);
    QString PicturePath() const { return m_path; }
    bool HasPicture() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    QImage m_image;
};
