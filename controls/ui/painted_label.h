#pragma once

// A label that shows a picture file stretched over its whole area on a
// light green ground. The picture stays as last shown until the next call.

#include <QImage>
#include <QLabel>

class CPaintedLabel : public QLabel {
    Q_OBJECT
public:
    explicit CPaintedLabel(QWidget* parent = nullptr);

    // An empty path, or a file that can't be read, shows the ground only.
    void ShowImage(const QString& path);
    QString ImagePath() const { return m_sPath; }
    QImage Picture() const { return m_memory; }

    static QColor GroundColor() { return QColor(199, 237, 204); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Render();

    QImage m_memory;
    QString m_sPath;
};
