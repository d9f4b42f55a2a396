#include "review/ui/wave_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QThread>
#include <QToolTip>
#include <QWheelEvent>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/gdi/dc.h"
#include "platform/ui/control_id.h"
#include "review/wave_layout.h"
#include "review/ui/html_wave_tool_tip.h"

void CPlainWaveToolTip::Show(QWidget* owner, const QString& text, const QRect& hot, const QPoint& globalPos) {
    QToolTip::showText(globalPos, text, owner, hot);
}

void CPlainWaveToolTip::Hide() { QToolTip::hideText(); }

CWaveView::CWaveView(QWidget* parent) : QWidget(parent), m_tip(std::make_unique<CHtmlWaveToolTip>()) {
    platform::setControlId(this, IDC_WAVE_VIEW);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 200);
    // Edits made here (on this thread) redraw at once; changes from the
    // processing worker are left alone until the panes are refreshed after it.
    m_nObserver = g_eventStore.AddObserver([this](const EventStoreChange&) {
        if (QThread::currentThread() != thread()) return;
        m_strips.SetEvents(&g_eventStore);
        update();
    });
}

CWaveView::~CWaveView() { g_eventStore.RemoveObserver(m_nObserver); }

void CWaveView::SetToolTip(std::unique_ptr<IWaveToolTip> tip) {
    if (tip) m_tip = std::move(tip);
}

void CWaveView::Rebuild() {
    const int current = m_strips.Current();
    m_pSettings = g_pSettingsSet;
    if (g_pSettingsSet == nullptr) {
        m_strips.Clear();
    } else {
        QString res = g_caseFiles.GetFolder();
        if (res.endsWith(QLatin1String("flt"))) res.chop(3);
        m_strips.Build(*g_pSettingsSet, g_caseFiles, res.isEmpty() ? QString() : res + QStringLiteral("res"));
        m_strips.SetShowBreathRate(g_pSettingsSet->m_nShowRR != 0);
        if (m_nScreenTimeIndex < 0) m_nScreenTimeIndex = g_pSettingsSet->m_ShowChanStyle.m_nScreenTimeIndex;
    }
    m_strips.SetEvents(&g_eventStore);
    m_strips.SetCurrent(current < m_strips.Count() ? current : -1);
    SetScreenTimeIndex(m_nScreenTimeIndex);
}

void CWaveView::SetScreenTimeIndex(int index) {
    const int effective = wave::EffectiveScreenTimeIndex(index);
    const int64_t length = wave::ScreenTimeMs(effective, RecordMs());
    m_nBeginMs = m_nLengthMs > 0 ? wave::RecentreBegin(m_nBeginMs, m_nLengthMs, length, RecordMs())
                                 : wave::ClampBegin(m_nBeginMs, length, RecordMs());
    m_nScreenTimeIndex = effective;
    m_nLengthMs = length;
    if (g_pSettingsSet) g_pSettingsSet->m_ShowChanStyle.m_nScreenTimeIndex = effective;
    WindowChanged();
}

void CWaveView::SetBegin(int64_t ms) {
    const int64_t begin = wave::ClampBegin(ms, m_nLengthMs, RecordMs());
    if (begin == m_nBeginMs) return;
    m_nBeginMs = begin;
    WindowChanged();
}

void CWaveView::Page(int pages) { SetBegin(wave::PageBegin(m_nBeginMs, pages, m_nLengthMs, RecordMs())); }

void CWaveView::Step(int steps) { SetBegin(wave::StepBegin(m_nBeginMs, steps, m_nLengthMs, RecordMs())); }

void CWaveView::WindowChanged() {
    if (onWindowChanged) onWindowChanged();
    update();
}

void CWaveView::SetCurrentStrip(int strip) {
    const int s = strip >= 0 && strip < m_strips.Count() ? strip : -1;
    if (s == m_strips.Current()) return;
    m_strips.SetCurrent(s);
    if (onCurrentChanged) onCurrentChanged(s);
    update();
}

tCHAN_STYLE* CWaveView::CurrentStyle() {
    const int s = m_strips.Current();
    if (s < 0 || g_pSettingsSet == nullptr) return nullptr;
    return g_pSettingsSet->m_ShowChanStyle.Find(m_strips.Strip(s).id);
}

void CWaveView::ZoomCurrent(bool larger) {
    if (tCHAN_STYLE* style = CurrentStyle()) {
        style->Zoom = larger ? wave::ZoomIn(style->Zoom) : wave::ZoomOut(style->Zoom);
        update();
    }
}

void CWaveView::ShiftCurrent(int up) {
    if (tCHAN_STYLE* style = CurrentStyle()) {
        // A tenth of the shown range; the wave moves up when the range moves down.
        const double zoom = style->Zoom > 0 ? style->Zoom : 1.0;
        style->Shift -= up * (style->DispMax - style->DispMin) / zoom / 10.0;
        update();
    }
}

void CWaveView::ResetCurrent() {
    if (tCHAN_STYLE* style = CurrentStyle()) {
        style->Zoom = 1.0;
        style->Shift = 0.0;
        update();
    }
}

void CWaveView::paintEvent(QPaintEvent*) {
    // The strips point into the settings set: one made anew since (a reload
    // of the whole set) is taken up before drawing.
    if (m_pSettings != g_pSettingsSet) Rebuild();
    QPainter painter(this);
    platform::CDC dc(&painter);
    m_strips.Draw(&dc, rect(), m_nBeginMs, m_nLengthMs);
}

void CWaveView::wheelEvent(QWheelEvent* e) {
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0) return;
    const int strip = wave::StripAt(m_strips.LastLayout(), e->position().toPoint());
    if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (strip >= 0) SetCurrentStrip(strip);
        for (int i = 0; i < std::abs(notches); ++i) {
            if (e->modifiers() & Qt::ControlModifier) {
                ZoomCurrent(notches > 0);
            } else {
                ShiftCurrent(notches > 0 ? 1 : -1);
            }
        }
    } else {
        Step(-notches);  // wheel away from the user: back in time, as a scroll bar
    }
    e->accept();
}

void CWaveView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Left: Step(-1); break;
        case Qt::Key_Right: Step(1); break;
        case Qt::Key_PageUp: Page(-1); break;
        case Qt::Key_PageDown:
        case Qt::Key_Space: Page(1); break;
        case Qt::Key_Home: SetBegin(0); break;
        case Qt::Key_End: SetBegin(RecordMs()); break;
        case Qt::Key_Up:
            if (e->modifiers() & Qt::ShiftModifier) {
                ShiftCurrent(1);
            } else {
                SetCurrentStrip(std::max(0, CurrentStrip() - 1));
            }
            break;
        case Qt::Key_Down:
            if (e->modifiers() & Qt::ShiftModifier) {
                ShiftCurrent(-1);
            } else {
                SetCurrentStrip(std::min(m_strips.Count() - 1, CurrentStrip() + 1));
            }
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal: ZoomCurrent(true); break;
        case Qt::Key_Minus: ZoomCurrent(false); break;
        default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void CWaveView::mouseMoveEvent(QMouseEvent* e) {
    const WaveHit hit = m_strips.HitTest(e->position().toPoint());
    if (hit.strip < 0) {
        m_tip->Hide();
        return;
    }
    const QRect plot = m_strips.LastLayout().strips[static_cast<size_t>(hit.strip)].plot;
    const QRect hot(e->position().toPoint().x() - 2, plot.top(), 5, plot.height());
    m_tip->Show(this, m_strips.HitText(hit), hot, e->globalPosition().toPoint());
}

void CWaveView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const int strip = wave::StripAt(m_strips.LastLayout(), e->position().toPoint());
    if (strip >= 0) SetCurrentStrip(strip);
    QWidget::mousePressEvent(e);
}

void CWaveView::leaveEvent(QEvent* e) {
    m_tip->Hide();
    QWidget::leaveEvent(e);
}
