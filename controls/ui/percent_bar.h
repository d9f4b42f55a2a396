#pragma once

// A progress bar that paints itself: a banded gradient over the done share
// of its width and, when asked, the share as "n%" in the middle. At or
// beyond either end of its range it shows only the face colour.

#include <QColor>
#include <QProgressBar>

class CPercentBar : public QProgressBar {
public:
    explicit CPercentBar(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetPos(int position);
    int GetPos() const { return m_nPos; }
    void SetGradientColors(const QColor& start, const QColor& end);
    void SetBkColor(const QColor& colour) { m_clrBk = colour; update(); }
    void SetTextColor(const QColor& colour) { m_clrText = colour; update(); }
    void ShowText(bool show) { m_bShowText = show; update(); }

    // "n%" of the range for the current position; empty while the range is empty.
    QString PercentText() const;
    // The width of the done share in a client area that wide; 0 at the ends.
    int FilledWidth(int clientWidth) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
    QColor m_clrStart;
    QColor m_clrEnd;
    QColor m_clrBk;
    QColor m_clrText;
    bool m_bShowText = false;
};
