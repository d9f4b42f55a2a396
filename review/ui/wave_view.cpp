#include "review/ui/wave_view.h"

#include <QKeyEvent>
#include <algorithm>
#include <QPainter>
#include <QThread>
#include <QToolTip>
#include <QWheelEvent>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/gdi/dc.h"
#include "platform/ui/control_id.h"
#include "review/event_editing.h"
#include "review/open_case_context.h"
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
        PruneSelection();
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
    // Paging or scrolling under a still pointer changes the value under it.
    if (m_bPointerIn && m_drag == Drag::None) ShowValueTip();
    const wave::Layout& layout = m_strips.LastLayout();
    if (layout.strips.empty() || m_nLengthMs <= 0) return;
    const QRect column(layout.plotColumn.left(), layout.strips.front().plot.top(), layout.plotColumn.width(),
                       layout.strips.back().plot.bottom() - layout.strips.front().plot.top() + 1);
    // Selected events: a frame over every strip, so it shows wherever the type is drawn.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0), 2, Qt::DashLine));
    for (const EventRecord& e : m_selection) {
        const int x0 = std::max(column.left(), MsToX(e.Begin));
        const int x1 = std::min(column.right(), MsToX(e.End));
        if (x1 >= column.left() && x0 <= column.right()) painter.drawRect(QRect(x0, column.top(), std::max(1, x1 - x0), column.height() - 1));
    }
    if (m_drag == Drag::Mark && m_nDragStrip >= 0 && m_nDragStrip < static_cast<int>(layout.strips.size())) {
        const QRect plot = layout.strips[static_cast<size_t>(m_nDragStrip)].plot;
        const int x0 = MsToX(std::min(m_nDragFromMs, m_nDragToMs));
        const int x1 = MsToX(std::max(m_nDragFromMs, m_nDragToMs));
        painter.fillRect(QRect(x0, plot.top(), std::max(1, x1 - x0), plot.height()), QColor(0, 120, 215, 70));
    }
}

int64_t CWaveView::XToMs(int x) const {
    const QRect c = m_strips.LastLayout().plotColumn;
    if (c.width() <= 0) return m_nBeginMs;
    return m_nBeginMs + (static_cast<int64_t>(x - c.left()) * m_nLengthMs) / c.width();
}

int CWaveView::MsToX(int64_t ms) const {
    const QRect c = m_strips.LastLayout().plotColumn;
    if (m_nLengthMs <= 0) return c.left();
    return c.left() + static_cast<int>(((ms - m_nBeginMs) * c.width()) / m_nLengthMs);
}

void CWaveView::PruneSelection() {
    const size_t before = m_selection.size();
    std::erase_if(m_selection, [](const EventRecord& e) {
        const EventTypeRecord* t = g_eventStore.FindType(e.TypeID);
        return t == nullptr || std::find(t->events.begin(), t->events.end(), e) == t->events.end();
    });
    if (before != m_selection.size() && onSelectionChanged) onSelectionChanged();
}

void CWaveView::SelectEvent(const EventRecord& e) {
    m_selection = review::LinkedEvents(g_eventStore, e);
    update();
    if (onSelectionChanged) onSelectionChanged();
}

void CWaveView::ShowEvent(const EventRecord& e) {
    if (e.Begin < m_nBeginMs || e.Begin >= m_nBeginMs + m_nLengthMs) {
        // The event a tenth of a screen in from the left, or centred when it fits.
        const int64_t length = e.End - e.Begin;
        SetBegin(length < m_nLengthMs ? e.Begin - (m_nLengthMs - length) / 2 : e.Begin - m_nLengthMs / 10);
    }
    SelectEvent(e);
}

void CWaveView::DeleteSelection() {
    if (m_selection.empty()) return;
    const std::vector<EventRecord> doomed = m_selection;
    EditHistory& history = g_openCaseContext.History();
    history.BeginGroup();
    for (const EventRecord& e : doomed) {
        const EventTypeRecord* t = g_eventStore.FindType(e.TypeID);
        if (t == nullptr) continue;
        const auto it = std::find(t->events.begin(), t->events.end(), e);
        if (it != t->events.end()) g_eventStore.DeleteEvent(e.TypeID, static_cast<int>(it - t->events.begin()));
    }
    history.EndGroup();
    m_selection.clear();
    update();
    if (onSelectionChanged) onSelectionChanged();
}

void CWaveView::DragEdgeTo(int64_t ms) {
    ms = std::clamp<int64_t>(ms, 0, RecordMs());
    EventRecord moved = m_dragEvent;
    if (m_bDragBegin) {
        moved.Begin = static_cast<int32_t>(ms);
    } else {
        moved.End = static_cast<int32_t>(ms);
    }
    // An edge dragged past the other one swaps roles: the event never turns inside out.
    if (moved.Begin > moved.End) {
        std::swap(moved.Begin, moved.End);
        m_bDragBegin = !m_bDragBegin;
    }
    if (moved.End == moved.Begin || moved == m_dragEvent) return;
    // The records of one apnea keep one span: they move together, in the drag's one step.
    const auto change = [](const EventRecord& from, const EventRecord& to) {
        const EventTypeRecord* t = g_eventStore.FindType(from.TypeID);
        if (t == nullptr) return false;
        const auto it = std::find(t->events.begin(), t->events.end(), from);
        return it != t->events.end() && g_eventStore.ChangeEvent(from.TypeID, static_cast<int>(it - t->events.begin()), to);
    };
    if (!change(m_dragEvent, moved)) return;
    m_dragEvent = moved;
    m_selection = {moved};
    for (EventRecord& partner : m_dragPartners) {
        EventRecord to = partner;
        to.Begin = moved.Begin;
        to.End = moved.End;
        if (change(partner, to)) partner = to;
        m_selection.push_back(partner);
    }
    if (onSelectionChanged) onSelectionChanged();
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
        case Qt::Key_Delete: DeleteSelection(); break;
        default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void CWaveView::mouseMoveEvent(QMouseEvent* e) {
    if (m_drag != Drag::None && (e->buttons() & Qt::LeftButton)) {
        const int64_t ms = std::clamp<int64_t>(XToMs(e->position().toPoint().x()), 0, RecordMs());
        if (m_drag == Drag::Edge) {
            DragEdgeTo(ms);
        } else {
            m_nDragToMs = ms;
        }
        update();
        return;
    }
    m_bPointerIn = true;
    m_ptPointer = e->position().toPoint();
    m_ptPointerGlobal = e->globalPosition().toPoint();
    m_strTipShown.clear();
    ShowValueTip();
}

void CWaveView::ShowValueTip() {
    const WaveHit hit = m_strips.HitTest(m_ptPointer);
    if (hit.strip < 0) {
        if (!m_strTipShown.isNull()) m_tip->Hide();
        m_strTipShown = QString();
        return;
    }
    const QString text = m_strips.HitText(hit);
    if (text == m_strTipShown) return;
    m_strTipShown = text;
    const QRect plot = m_strips.LastLayout().strips[static_cast<size_t>(hit.strip)].plot;
    const QRect hot(m_ptPointer.x() - 2, plot.top(), 5, plot.height());
    m_tip->Show(this, text, hot, m_ptPointerGlobal);
}

void CWaveView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const int strip = wave::StripAt(m_strips.LastLayout(), e->position().toPoint());
    if (strip >= 0) SetCurrentStrip(strip);
    const WaveHit hit = m_strips.HitTest(e->position().toPoint());
    if (e->button() != Qt::LeftButton || hit.strip < 0) {
        QWidget::mousePressEvent(e);
        return;
    }
    const int64_t tolerance = std::max<int64_t>(1, (3 * m_nLengthMs) / std::max(1, m_strips.LastLayout().plotColumn.width()));
    const review::EventAt at =
        review::FindEventAt(m_strips.Events(), m_strips.Strip(hit.strip).id, hit.ms, tolerance);
    m_nDragStrip = hit.strip;
    m_nDragFromX = e->position().toPoint().x();
    if (at.Found() && at.edge != review::EventAt::None) {
        m_drag = Drag::Edge;
        m_dragEvent = EventRecord{};
        for (const EventTypeRecord& t : m_strips.Events()) {
            if (t.TypeID() == at.typeId) m_dragEvent = t.events[static_cast<size_t>(at.index)];
        }
        m_bDragBegin = at.edge == review::EventAt::BeginEdge;
        SelectEvent(m_dragEvent);
        m_dragPartners.assign(m_selection.begin() + (m_selection.empty() ? 0 : 1), m_selection.end());
        // The whole drag is one undo step.
        g_openCaseContext.History().BeginDrag();
    } else {
        m_drag = Drag::Mark;
        m_nDragFromMs = m_nDragToMs = std::clamp<int64_t>(hit.ms, 0, RecordMs());
    }
    e->accept();
}

void CWaveView::mouseReleaseEvent(QMouseEvent* e) {
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (e->button() != Qt::LeftButton || drag == Drag::None) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    if (drag == Drag::Edge) {
        g_openCaseContext.History().EndDrag();
        update();
        return;
    }
    const int64_t toMs = std::clamp<int64_t>(XToMs(e->position().toPoint().x()), 0, RecordMs());
    const bool moved = std::abs(e->position().toPoint().x() - m_nDragFromX) >= 3;
    if (!moved) {
        // A click: the event under the pointer, or none.
        const int64_t tolerance =
            std::max<int64_t>(1, (3 * m_nLengthMs) / std::max(1, m_strips.LastLayout().plotColumn.width()));
        const review::EventAt at = review::FindEventAt(m_strips.Events(), m_strips.Strip(m_nDragStrip).id,
                                                       m_nDragFromMs, tolerance);
        m_selection.clear();
        for (const EventTypeRecord& t : m_strips.Events()) {
            if (at.Found() && t.TypeID() == at.typeId)
                m_selection = review::LinkedEvents(g_eventStore, t.events[static_cast<size_t>(at.index)]);
        }
        update();
        if (onSelectionChanged) onSelectionChanged();
        return;
    }
    EventRecord made;
    if (m_nMarkType >= 0 && g_eventStore.FindType(m_nMarkType) != nullptr &&
        review::MakeUserEvent(m_nMarkType, m_nDragFromMs, toMs, RecordMs(), &made) && g_eventStore.AddEvent(made)) {
        SelectEvent(made);
    }
    update();
}

void CWaveView::leaveEvent(QEvent* e) {
    m_bPointerIn = false;
    m_strTipShown = QString();
    m_tip->Hide();
    QWidget::leaveEvent(e);
}
