#include "controls/ui/html_tooltip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QTimerEvent>

#include "platform/gdi/dc.h"

using namespace html;
using namespace html_tip;

namespace {


// Where the window system composes translucent windows.
bool CompositorPresent() {
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen");
}

}  // namespace

CHtmlToolTip::CHtmlToolTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    const Color bk = SysColor(kColorInfoBk);
    m_defTool.colorBegin = m_defTool.colorMid = m_defTool.colorEnd = bk;
    m_borderBrush = QBrush(ColorFromRef(SysColor(kColorInfoText)));
    SetSizePreset(true);
    m_cursorPos = [] { return QCursor::pos(); };
}

CHtmlToolTip::~CHtmlToolTip() {
    for (const auto& [id, timer] : m_timers) killTimer(timer.first);
    m_timers.clear();
}

int CHtmlToolTip::Create(QWidget* parent, bool balloon) {
    m_pParentWnd = parent;
    if (parent) setParent(parent, windowFlags());
    m_bTranslucent = CompositorPresent();
    setAttribute(Qt::WA_TranslucentBackground, m_bTranslucent);
    SetSizePreset(balloon);
    m_drawer.SetLinkNotify(this, CHtmlDrawer::kLinkHoverMessage, 0);
    StartTimer(kTimerRepaint, 100);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive) HideAtOnce();
    });
    return 1;
}

void CHtmlToolTip::DestroyTip() {
    HideAtOnce();
    KillTimer(kTimerRepaint);
}

void CHtmlToolTip::ApplyValueTipSettings() {
    SetColorBk(RGB(0xFF, 0xFF, 0xFF), 0xFFF7F0, 0xD0C0C0);
    SetBorder(0xC0C0D0, 1, 1);
    SetTransparency(20);
    SetEffectBk(11, 5);
    SetSize(kMarginX, 5);
    SetSize(kMarginY, 3);
    SetSize(kCornerWidth, 2);
    SetSize(kCornerHeight, 2);
    SetDelayTime(kDelayInitial, 50);
    SetBehaviour(0x1C);
    SetShadow(3, 2, 25, true, 6, 6);
}

void CHtmlToolTip::ShowTip(const QString& markup, const QRect& hotRect, const QPoint& pointer) {
    m_rcHot = hotRect;
    ShowAt(markup, pointer);
}

void CHtmlToolTip::ShowTip(QWidget* owner, const QString& markup, const QRect& hotInOwner, const QPoint& pointer) {
    const QRect hot = owner && !hotInOwner.isEmpty() ? QRect(owner->mapToGlobal(hotInOwner.topLeft()), hotInOwner.size())
                                                      : hotInOwner;
    ShowTip(markup, hot, pointer);
}

// --- settings ---------------------------------------------------------------

void CHtmlToolTip::SetSize(int index, int value) {
    if (index >= 0 && index < kSizeCount) m_nSizes[static_cast<size_t>(index)] = value;
}

void CHtmlToolTip::SetSizePreset(bool balloon) {
    static const int kBalloon[kSizeCount] = {16, 16, 12, 12, 12, 16, 16, 0, 0};
    static const int kPlain[kSizeCount] = {0, 0, 3, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < kSizeCount; ++i) m_nSizes[static_cast<size_t>(i)] = balloon ? kBalloon[i] : kPlain[i];
}

void CHtmlToolTip::SetColorBk(Color begin, Color mid, Color end) {
    m_defTool.colorBegin = begin;
    m_defTool.colorMid = mid;
    m_defTool.colorEnd = end;
}

void CHtmlToolTip::SetEffectBk(unsigned effect, uint8_t granularity) {
    m_defTool.effect = effect;
    m_defTool.granularity = granularity;
}

void CHtmlToolTip::SetDelayTime(int kind, int ms) {
    switch (kind) {
        case kDelayAutoHide: m_nDelayAutoHide = ms; break;
        case kDelayInitial: m_nDelayInitial = ms; break;
        case kDelayFadeIn: m_nDelayFadeIn = ms; break;
        case kDelayFadeOut: m_nDelayFadeOut = ms; break;
        case kDelayRepaint:
            KillTimer(kTimerRepaint);
            if (ms) StartTimer(kTimerRepaint, ms);
            break;
        default: break;
    }
}

void CHtmlToolTip::SetBorder(Color colour, int width, int height) {
    SetBorder(QBrush(ColorFromRef(colour)), width, height);
}

void CHtmlToolTip::SetBorder(const QBrush& brush, int width, int height) {
    m_borderBrush = QBrush();
    if (!width || !height || brush.style() == Qt::NoBrush) return;
    m_borderBrush = brush;
    m_nBorderWidth = width;
    m_nBorderHeight = height;
}

void CHtmlToolTip::SetTransparency(int transparency) {
    if (transparency >= 0 && transparency <= 100) m_defTool.transparency = static_cast<uint8_t>(transparency);
}

void CHtmlToolTip::SetShadow(int dx, int dy, int darkness, bool gradient, int depthX, int depthY) {
    m_shadow = ImageShadow{gradient, dx, dy, depthX, depthY, qMin(100, qMax(0, darkness))};
}

// --- timers -----------------------------------------------------------------

void CHtmlToolTip::StartTimer(int id, int ms) {
    KillTimer(id);
    m_timers[id] = {startTimer(qMax(0, ms)), ms};
}

void CHtmlToolTip::KillTimer(int id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    killTimer(it->second.first);
    m_timers.erase(it);
}

int CHtmlToolTip::TimerInterval(int id) const {
    const auto it = m_timers.find(id);
    return it == m_timers.end() ? -1 : it->second.second;
}

void CHtmlToolTip::timerEvent(QTimerEvent* event) {
    for (const auto& [id, timer] : m_timers) {
        if (timer.first == event->timerId()) {
            OnTimer(id);
            return;
        }
    }
    QWidget::timerEvent(event);
}

void CHtmlToolTip::OnTimer(int id) {
    switch (id) {
        case kTimerShow: {
            KillTimer(kTimerShow);
            const QPoint pt = m_nShowMode == 0 ? m_cursorPos() : m_ptLast;
            if (pt != m_ptLast) StartHiding();
            else if (m_nState == kHidden) ShowNow();
            break;
        }
        case kTimerHide:
            KillTimer(kTimerShow);
            KillTimer(kTimerFadeIn);
            KillTimer(kTimerHide);
            if (m_nState == kFadingOut) break;
            m_nState = kFadingOut;
            if (m_bFadeOut && m_nDelayFadeOut) {
                StartTimer(kTimerFadeOut, m_nDelayFadeOut);
            } else {
                m_nTransparency = 100;
                FinishFadeOut();
            }
            break;
        case kTimerFadeIn:
            m_nTransparency = m_nTransparency <= 20 ? 0 : m_nTransparency - 20;
            if (m_nTransparency <= m_toolNext.transparency) {
                m_nTransparency = m_toolNext.transparency;
                KillTimer(kTimerFadeIn);
                m_nState = kShown;
                if (m_nDelayAutoHide && !(m_toolNext.behaviour & kNoAutoHide)) StartTimer(kTimerHide, m_nDelayAutoHide);
            }
            Repaint(m_nTransparency);
            break;
        case kTimerFadeOut:
            m_nTransparency = m_nTransparency >= 80 ? 100 : m_nTransparency + 20;
            if (m_nTransparency < 100) Repaint(m_nTransparency);
            else FinishFadeOut();
            break;
        case kTimerRepaint:
            if (isVisible() && m_nState == kShown && m_drawer.StepAnimations()) Repaint(m_nTransparency);
            break;
        default: break;
    }
}

void CHtmlToolTip::FinishFadeOut() {
    KillTimer(kTimerFadeOut);
    if (m_toolNext.behaviour & kForgetOnHide) ForgetTool();
    hide();
    m_nState = kHidden;
    if (m_bPending) {
        m_bPending = false;
        if (m_bDelayed) StartTimer(kTimerShow, m_nDelayInitial);
        else OnTimer(kTimerShow);
    } else {
        m_nShowMode = 0;
    }
}

void CHtmlToolTip::ShowNow() {
    m_nState = kFadingIn;
    const QPoint anchor((m_rcHot.left() + m_rcHot.left() + m_rcHot.width()) / 2, m_rcHot.top());
    if (!Show(anchor)) {
        m_nState = kHidden;
        return;
    }
    if (m_bFadeIn && m_nDelayFadeIn) {
        StartTimer(kTimerFadeIn, m_nDelayFadeIn);
    } else {
        m_nState = kShown;
        if (m_nDelayAutoHide && !(m_toolNext.behaviour & kNoAutoHide)) StartTimer(kTimerHide, m_nDelayAutoHide);
    }
}

void CHtmlToolTip::StartHiding() {
    if (m_nState == kFadingIn) {
        KillTimer(kTimerFadeIn);
        OnTimer(kTimerHide);
    } else if (m_nState == kShown) {
        OnTimer(kTimerHide);
    }
}

void CHtmlToolTip::HideAtOnce() {
    m_nState = kHidden;
    m_nShowMode = 0;
    for (int id = kTimerShow; id <= kTimerFadeOut; ++id) KillTimer(id);
    if (isVisible()) {
        if (m_toolNext.behaviour & kForgetOnHide) ForgetTool();
        hide();
    }
}

void CHtmlToolTip::RestartAutoHide() {
    if (m_nDelayAutoHide && !(m_toolCur.behaviour & kNoAutoHide)) StartTimer(kTimerHide, m_nDelayAutoHide);
}

void CHtmlToolTip::ForgetTool() {
    m_toolNext.id = 0;
    m_toolNext.rect = QRect();
}

void CHtmlToolTip::ScheduleShow(const HtmlToolInfo& tool, bool useDelay, int mode) {
    if (m_nState == kFadingIn || m_nState == kShown) StartHiding();
    m_toolNext = tool;
    m_nShowMode = mode;
    if (m_nState == kHidden) {
        if (useDelay && m_nDelayInitial) StartTimer(kTimerShow, m_nDelayInitial);
        else ShowNow();
    } else {
        m_bPending = true;
        m_bDelayed = useDelay && m_nDelayInitial;
    }
}

// --- pointer ----------------------------------------------------------------

int CHtmlToolTip::RelayEvent(QEvent* event, QWidget* source) {
    if (event && source && event->type() == QEvent::MouseMove) {
        const auto* me = static_cast<QMouseEvent*>(event);
        ShowAt(QString(), source->mapToGlobal(me->position().toPoint()));
    }
    return 0;
}

void CHtmlToolTip::ShowAt(const QString& text, const QPoint& pt) {
    m_strTip = text;
    // A tip that is up shows the new text at once: the value under the
    // pointer changes as the pointer moves inside its area or the view pages.
    if (!text.isEmpty() && text != m_toolCur.text && m_nState == kShown && isVisible() && m_rcHot.contains(pt)) {
        m_ptLast = pt;
        m_toolNext = m_toolCur;
        Show(QPoint((m_rcHot.left() + m_rcHot.left() + m_rcHot.width()) / 2, m_rcHot.top()));
        return;
    }
    if (pt == m_ptLast) return;
    m_ptLast = pt;
    if (isVisible() && geometry().contains(pt) && !(m_toolCur.behaviour & kCloseOverTip)) {
        RestartAutoHide();
    } else if (!m_rcHot.contains(pt)) {
        ForgetTool();
        KillTimer(kTimerShow);
        StartHiding();
    } else if (m_nState == kHidden) {
        ScheduleShow(m_defTool, true, 0);
    }
}

void CHtmlToolTip::mouseMoveEvent(QMouseEvent* event) {
    RelayEvent(event, this);
    // The drawer keeps its links where it drew them: in window coordinates.
    if (m_drawer.TrackCursor(event->position().toPoint())) setCursor(m_drawer.HandCursor());
    else setCursor(Qt::ArrowCursor);
}

void CHtmlToolTip::OnHtmlNotify(unsigned message, int, intptr_t) {
    if (message == CHtmlDrawer::kLinkHoverMessage && m_bRepaintOnRequest) Repaint(0);
}

// --- showing ------------------------------------------------------------------

QRect CHtmlToolTip::ScreenBounds() const {
    if (!m_rcScreen.isEmpty()) return m_rcScreen;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

bool CHtmlToolTip::Show(const QPoint& anchor) {
    HtmlToolInfo& t = m_toolNext;
    if (!(t.mask & HtmlToolInfo::kStyles)) t.styles = m_defTool.styles;
    if (!(t.mask & HtmlToolInfo::kEffect)) {
        t.effect = m_defTool.effect;
        t.granularity = m_defTool.granularity;
    }
    if (!(t.mask & HtmlToolInfo::kColors)) {
        t.colorBegin = m_defTool.colorBegin;
        t.colorMid = m_defTool.colorMid;
        t.colorEnd = m_defTool.colorEnd;
    }
    if (!(t.mask & HtmlToolInfo::kDirection)) t.direction = m_defTool.direction;
    if (!(t.mask & HtmlToolInfo::kBehaviour)) t.behaviour = m_defTool.behaviour;
    if (!(t.mask & HtmlToolInfo::kTransparency)) t.transparency = m_defTool.transparency;
    t.text = m_strTip;
    if (t.text.isEmpty()) return false;

    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter pp(&probe);
    platform::CDC dc(&pp);
    const QSize text = m_drawer.Measure(&dc, t.text);
    pp.end();
    if (text.isEmpty()) return false;
    const int mx = m_nSizes[kMarginX], my = m_nSizes[kMarginY];
    m_rcContent = QRect(mx, my, text.width(), text.height());
    const QSize body(text.width() + 2 * mx, text.height() + 2 * my);

    m_placement = PlaceTip(anchor, body, static_cast<int>(t.direction), m_nSizes.data(), ScreenBounds());
    m_ptAnchor = anchor;
    const int side = Side(m_placement.direction);
    const int align = Alignment(m_placement.direction);
    const QSize win = m_placement.placed ? m_placement.size : body;
    m_rcContent.translate(m_placement.bodyOffset);

    // Outline: rounded body and the anchor triangle.
    const int ah = m_placement.placed ? m_nSizes[kAnchorHeight] : 0;
    QRect bodyRect(0, 0, win.width(), win.height());
    if (m_placement.placed) {
        if (side == 0) bodyRect.setTop(ah);
        else if (side == 1) bodyRect.setBottom(win.height() - ah - 1);
        else if (side == 2) bodyRect.setLeft(ah);
        else bodyRect.setRight(win.width() - ah - 1);
    }
    m_outline = QPainterPath();
    m_outline.setFillRule(Qt::WindingFill);
    m_outline.addRoundedRect(QRectF(bodyRect), m_nSizes[kCornerWidth] / 2.0, m_nSizes[kCornerHeight] / 2.0);
    const int aw = m_nSizes[kAnchorWidth];
    const int ao = m_nSizes[kAnchorOffset];
    if (m_placement.placed && aw > 0 && ah > 0) {
        const QPoint a = m_placement.anchor;
        QPolygon tri;
        if (side <= 1) {
            const int edgeY = side == 0 ? bodyRect.top() : bodyRect.bottom() + 1;
            int start = align == 0 ? ao : align == 1 ? win.width() - ao - aw : a.x() - aw / 2;
            start = qBound(0, start, qMax(0, win.width() - aw));
            tri << a << QPoint(start, edgeY) << QPoint(start + aw, edgeY);
        } else {
            const int edgeX = side == 2 ? bodyRect.left() : bodyRect.right() + 1;
            int start = align == 0 ? ao : align == 1 ? win.height() - ao - aw : a.y() - aw / 2;
            start = qBound(0, start, qMax(0, win.height() - aw));
            tri << a << QPoint(edgeX, start) << QPoint(edgeX, start + aw);
        }
        QPainterPath triangle;
        triangle.addPolygon(QPolygonF(tri));
        triangle.closeSubpath();
        m_outline = m_outline.united(triangle);
    }

    // Background: the effect over the body, the anchor strip continuing it.
    m_bmpBack = QImage(win, QImage::Format_ARGB32_Premultiplied);
    m_bmpBack.fill(Qt::transparent);
    {
        QPainter bp(&m_bmpBack);
        m_drawer.GetDrawManager().FillEffect(&bp, static_cast<int>(t.effect), bodyRect, t.colorBegin, t.colorMid,
                                             t.colorEnd, t.granularity, 5);
        if (m_placement.placed && ah > 0) {
            if (side == 0) bp.drawImage(QRect(0, 0, win.width(), ah), m_bmpBack.copy(0, ah, win.width(), 1));
            else if (side == 1) bp.drawImage(QRect(0, win.height() - ah, win.width(), ah), m_bmpBack.copy(0, win.height() - ah - 1, win.width(), 1));
            else if (side == 2) bp.drawImage(QRect(0, 0, ah, win.height()), m_bmpBack.copy(ah, 0, 1, win.height()));
            else bp.drawImage(QRect(win.width() - ah, 0, ah, win.height()), m_bmpBack.copy(win.width() - ah - 1, 0, 1, win.height()));
        }
    }

    m_nTransparency = m_bFadeIn && m_nDelayFadeIn ? 100 : t.transparency;
    m_szWindow = win;
    QRegion region(m_outline.toFillPolygon().toPolygon());
    const bool shadow = m_bTranslucent && (m_shadow.dx || m_shadow.dy);
    if (shadow) {
        region = region.united(region.translated(m_shadow.dx, m_shadow.dy));
        m_szWindow += QSize(m_shadow.dx + m_shadow.depthX, m_shadow.dy + m_shadow.depthY);
    }
    m_rgnWindow = region;
    const QPoint origin = m_placement.placed ? m_placement.origin : anchor;
    setGeometry(QRect(origin, m_szWindow));
    if (!m_bTranslucent) setMask(m_rgnWindow);
    m_toolCur = m_toolNext;
    show();
    Repaint(m_nTransparency);
    return true;
}

void CHtmlToolTip::Repaint(int transparency) {
    m_nPaintOverride = transparency;
    if (!m_bTranslucent) setWindowOpacity((100 - transparency) / 100.0);
    update();
}

// --- painting -----------------------------------------------------------------

void CHtmlToolTip::PaintTip(QPainter* p, int t, bool shadow) const {
    if (m_bmpBack.isNull()) return;
    if (shadow) p->drawImage(0, 0, ShadowLayer(ShadowMask(t), m_szWindow, QPoint(m_shadow.dx, m_shadow.dy),
                                               m_shadow.gradient, m_shadow.depthX, m_shadow.depthY));
    QImage tip(m_bmpBack.size(), QImage::Format_ARGB32_Premultiplied);
    tip.fill(Qt::transparent);
    {
        QPainter tp(&tip);
        tp.setRenderHint(QPainter::Antialiasing);
        tp.setClipPath(m_outline);
        tp.drawImage(0, 0, m_bmpBack);
        platform::CDC dc(&tp);
        m_drawer.Draw(&dc, m_rcContent);
        tp.setClipping(false);
        if (m_borderBrush.style() != Qt::NoBrush && m_nBorderWidth && m_nBorderHeight) {
            tp.setPen(QPen(m_borderBrush, qMax(m_nBorderWidth, m_nBorderHeight)));
            tp.setBrush(Qt::NoBrush);
            tp.drawPath(m_outline);
        }
    }
    p->save();
    p->setOpacity((100 - t) / 100.0);
    p->drawImage(0, 0, tip);
    p->restore();
}

void CHtmlToolTip::paintEvent(QPaintEvent*) {
    m_toolCur = m_toolNext;
    const int t = m_nPaintOverride >= 0 ? m_nPaintOverride : m_nTransparency;
    m_nPaintOverride = -1;
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), m_bTranslucent ? QColor(Qt::transparent) : ColorFromRef(m_toolCur.colorBegin));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    PaintTip(&p, m_bTranslucent ? t : 0, m_bTranslucent && (m_shadow.dx || m_shadow.dy));
}

QImage CHtmlToolTip::ShadowMask(int t) const {
    // Grey where the outline is, lighter as the tip fades; white elsewhere.
    int shade = MulDiv(255, 100 - m_shadow.darkness, 100);
    shade += (255 - shade) * t / 100;
    QImage mask(m_bmpBack.size(), QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter mp(&mask);
    mp.fillPath(m_outline, QColor(shade, shade, shade));
    return mask;
}

QImage CHtmlToolTip::RenderOver(const QImage& background) const {
    // What lay under the tip, darkened through the mask, then the tip over it.
    QImage out = background.convertToFormat(QImage::Format_ARGB32);
    if (m_shadow.dx || m_shadow.dy) {
        const QImage mask = ShadowMask(m_nTransparency);
        CDrawManager::DrawShadow(&out, m_shadow.dx, m_shadow.dy, mask.width(), mask.height(), mask, m_shadow.gradient,
                                 m_shadow.depthX, m_shadow.depthY);
    }
    QPainter p(&out);
    PaintTip(&p, m_nTransparency, false);
    return out;
}
