#include "controls/html_drawer.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSet>

#include "platform/fs/app_dir.h"
#include "platform/fs/regular_file.h"
#include "platform/gdi/dc.h"

using namespace html;

namespace {

enum ElementKind { kTableElement, kRowElement, kCellElement };

// Spans and columns beyond this are markup faults; the grid stays small.
constexpr int kMaxGrid = 1000;

// Positions and sizes of the layout are summed wide and held here: each
// length is at most kMaxLength, but a line or a table adds up many of them.
constexpr int64_t kMaxExtent = 1 << 29;
int Sum(int64_t a, int64_t b) { return static_cast<int>(std::clamp(a + b, -kMaxExtent, kMaxExtent)); }
int Held(int64_t v) { return static_cast<int>(std::clamp(v, -kMaxExtent, kMaxExtent)); }


// A picture the markup names but that is not shown is said once, not at
// every measure and redraw.
void TellOnce(const QString& why) {
    static std::mutex mutex;
    static QSet<QString> told;
    const std::lock_guard<std::mutex> lock(mutex);
    if (told.contains(why)) return;
    told.insert(why);
    qWarning("picture of the markup not shown: %s", qPrintable(why));
}

bool IsBreakChar(QChar c) {
    static const QString kBreaks = QStringLiteral(" -.,!:;)}]?");
    return kBreaks.contains(c);
}

QString Transform(const QString& run, int transform) {
    switch (transform) {
        case 1: return run.toUpper();
        case 2: return run.toLower();
        case 3: {
            QString t = run.toLower();
            for (int i = 0; i < t.size(); ++i)
                if ((i == 0 || t[i - 1] == u' ') && t[i] >= u'a' && t[i] <= u'z') t[i] = t[i].toUpper();
            return t;
        }
        default: return run;
    }
}

int PlainNumber(const QString& attributes) {
    return static_cast<int>(ParseNumber(QStringView(attributes).mid(qMin<qsizetype>(1, attributes.size()))));
}

int BackgroundEffect(const QString& v, int current, int number) {
    static const char* const kNames[] = {"solid", "hgradient", "vgradient", "hcgradient", "vcgradient",
                                         "3hgradient", "3vgradient", "noise", "diagshade", "hshade",
                                         "vshade", "hbump", "vbump", "softbump", "hardbump", "metal"};
    Q_UNUSED(current);
    if (v == u"transparent") return -1;
    for (int i = 0; i < 16; ++i)
        if (v == QLatin1String(kNames[i])) return i;
    return number;
}

}  // namespace

CHtmlDrawer::CHtmlDrawer()
    : m_hCursor(Qt::PointingHandCursor),
      m_mapColors(MakeColorNames()),
      m_mapEntities(MakeEntityTable()),
      m_mapTags(MakeTagTable()) {
    m_imageShadow = ImageShadow{true, 4, 4, 7, 7, 50};
    LoadDefaultStyleSheet();
}

CHtmlDrawer::~CHtmlDrawer() = default;

void CHtmlDrawer::SetStyleSheet(const QString& text) {
    m_mapStyles.clear();
    ParseStyleSheet(text, &m_mapStyles);
}

void CHtmlDrawer::LoadDefaultStyleSheet() { SetStyleSheet(DefaultStyleSheet()); }

void CHtmlDrawer::SetMeasurer(std::unique_ptr<CHtmlMeasurer> measurer) { m_pMeasurer = std::move(measurer); }

void CHtmlDrawer::SetImageList(const QList<QImage>& icons, int iconWidth, int iconHeight) {
    m_imageList = icons;
    m_imageListSize = QSize(iconWidth, iconHeight);
}

void CHtmlDrawer::SetLinkNotify(CHtmlNotifyTarget* target, unsigned message, intptr_t lParam) {
    m_pNotify = target;
    m_nNotifyMessage = target ? message : 0;
    m_nNotifyParam = target ? lParam : 0;
}

QSize CHtmlDrawer::Measure(platform::CDC* dc, const QString& text) {
    m_nJustifyRoom = m_nJustifyBlanks = 0;
    m_strText = Preprocess(text, m_mapEntities);
    if (m_strText.isEmpty()) return QSize(0, 0);
    m_pDC = dc;
    m_nNumPass = 1;
    m_arrTables.clear();
    QSize size = Pass(Box{0, 0, m_nWrapWidth, 0});
    if (size.width() == 0 && size.height() == 0) {
        m_strText.clear();
        m_pDC = nullptr;
        return QSize(0, 0);
    }
    if (m_nWrapWidth != 0 && size.width() > m_nWrapWidth) size.setWidth(m_nWrapWidth);
    m_pDC = nullptr;
    return QSize(size.width() + 1, size.height() + 1);
}

void CHtmlDrawer::Draw(platform::CDC* dc, const QRect& rect) {
    if (m_strText.isEmpty() || !dc || !dc->Painter()) return;
    m_pDC = dc;
    m_nNumPass = 0;
    Pass(Box{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
    m_pDC = nullptr;
}

bool CHtmlDrawer::TrackCursor(const QPoint& point) {
    for (const LinkArea& area : m_arrLinks) {
        if (point.x() < area.left || point.x() > area.right || point.y() < area.top || point.y() > area.bottom)
            continue;
        if (area.number != m_nHoverLink) {
            m_nHoverLink = area.number;
            if (m_pNotify) m_pNotify->OnHtmlNotify(m_nNotifyMessage, m_nHoverLink, m_nNotifyParam);
        }
        return !area.target.isEmpty();
    }
    if (m_nHoverLink != kNoLink) {
        m_nHoverLink = kNoLink;
        if (m_pNotify) m_pNotify->OnHtmlNotify(m_nNotifyMessage, kNoLink, m_nNotifyParam);
    }
    return false;
}

bool CHtmlDrawer::StepAnimations() {
    bool changed = false;
    for (AnimationRecord& a : m_arrAni) {
        if (a.frames <= 0) continue;
        if (++a.ticks >= a.ticksPerFrame) {
            a.ticks = 0;
            a.frame = (a.frame + 1) % a.frames;
            changed = true;
        }
    }
    return changed;
}

// --- one pass ---------------------------------------------------------------

QSize CHtmlDrawer::Pass(const Box& box) {
    m_arrLinks.clear();
    if (Measuring()) {
        m_arrHtmlLine.clear();
        m_arrAni.clear();
    }
    m_pMeasure = m_pMeasurer.get();
    if (!m_pMeasure) {
        m_fontMeasurer.SetDevice(m_pDC && m_pDC->Painter() ? m_pDC->Painter()->device() : nullptr);
        m_pMeasure = &m_fontMeasurer;
    }
    m_rect = box;
    m_nLineIndex = 0;
    m_nTableDepth = -1;
    m_nTableCounter = -1;
    m_nCurLink = -1;
    m_nCurAni = -1;
    m_arrStack.clear();
    m_defStyle.ResetToDefault();
    ApplyStyleClass(QStringLiteral("body"), m_defStyle);
    QPainter* p = !Measuring() && m_pDC ? m_pDC->Painter() : nullptr;
    if (p) p->save();
    SelectStyleFont();
    const QSize size = LayoutBlock(m_strText, 0, static_cast<int>(m_strText.size()), box);
    if (p) p->restore();
    m_nJustifyRoom = m_nJustifyBlanks = 0;
    return size;
}

QSize CHtmlDrawer::LayoutBlock(const QString& text, int from, int to, const Box& box) {
    int y = box.top;
    int width = 0;
    int pos = from;
    while (pos < to) {
        const int t = FindTag(text, u"table", pos, to);
        const int end = t < 0 ? to : t;
        if (end > pos) {
            const QSize s = LayoutFlow(text.mid(pos, end - pos), Box{box.left, y, box.right, box.bottom});
            width = qMax(width, s.width());
            y = Sum(y, s.height());
        }
        if (t < 0) break;
        const int tableEnd = FindTableEnd(text, t, to);
        const QSize s = LayoutTable(text, t, tableEnd, Box{box.left, y, box.right, box.bottom});
        width = qMax(width, s.width());
        y = Sum(y, s.height());
        pos = tableEnd;
    }
    return QSize(width, y - box.top);
}

// --- flowing text -----------------------------------------------------------

QSize CHtmlDrawer::LayoutFlow(const QString& fragment, const Box& box) {
    const SavedStyle saved = PushStyle(QStringLiteral("body"));
    SelectStyleFont();

    const Box outer = m_rect;
    m_rect = box;
    m_x = box.left;
    m_y = box.top;
    m_nFragmentWidth = 0;
    StartLine();

    QString run;
    const int n = static_cast<int>(fragment.size());
    int i = 0;
    while (i < n) {
        const QChar c = fragment[i];
        if (c != u'<') {
            run += c;
            ++i;
            continue;
        }
        if (i + 1 < n && fragment[i + 1] == u'<') {  // "<<" is one literal "<"
            run += c;
            i += 2;
            continue;
        }
        if (i == n - 1) {  // a last "<" is text
            run += c;
            ++i;
            continue;
        }
        const int gt = fragment.indexOf(u'>', i + 1);
        if (gt < 0) {  // no ">" behind it: the "<" is dropped
            ++i;
            continue;
        }
        AddRun(run);
        run.clear();
        if (gt > i + 1) HandleTag(QStringView(fragment).mid(i + 1, gt - i - 1));
        i = gt + 1;
    }
    AddRun(run);
    if (m_bLineHolds) EndLine(false, 1);
    m_nJustifyRoom = m_nJustifyBlanks = 0;

    const QSize size(m_nFragmentWidth, m_y - box.top);
    m_rect = outer;
    RestoreStyle(saved);
    SelectStyleFont();
    return size;
}

void CHtmlDrawer::StartLine() {
    m_bLineHolds = false;
    m_nJustifyRoom = m_nJustifyBlanks = 0;
    m_x = m_rect.left;
    m_xLayout = m_rect.left;
    if (Measuring()) {
        m_hline = LineRecord{};
        return;
    }
    m_hline = m_nLineIndex < static_cast<int>(m_arrHtmlLine.size()) ? m_arrHtmlLine[static_cast<size_t>(m_nLineIndex)]
                                                                     : LineRecord{};
    const int width = m_rect.Width();
    const int used = m_hline.width + MulDiv(m_hline.percentWidth, width, 100);
    if (m_hline.hAlign == kAlignCenter) m_x = m_rect.left + (width - used) / 2;
    else if (m_hline.hAlign == kAlignRight) m_x = m_rect.left + width - used;
    if (m_hline.hAlign == kAlignJustify && m_hline.wrapped) {
        m_nJustifyRoom = width - used;
        m_nJustifyBlanks = m_hline.blanks;
    }
}

void CHtmlDrawer::EndLine(bool wrapped, int breaks) {
    if (Measuring()) {
        if (m_hline.height == 0) m_hline.height = m_tm.height;
        m_hline.width = Sum(m_x, -static_cast<int64_t>(m_rect.left));
        m_hline.height = Sum(m_hline.height, m_hline.descent);
        m_hline.wrapped = wrapped ? 1 : 0;
        if (static_cast<int>(m_arrHtmlLine.size()) <= m_nLineIndex)
            m_arrHtmlLine.resize(static_cast<size_t>(m_nLineIndex) + 1);
        m_arrHtmlLine[static_cast<size_t>(m_nLineIndex)] = m_hline;
    }
    m_nFragmentWidth = qMax(m_nFragmentWidth, Sum(m_hline.width, MulDiv(m_hline.percentWidth, m_rect.Width(), 100)));
    m_y = Sum(m_y, static_cast<int64_t>(m_hline.height) * qMax(1, breaks));
    ++m_nLineIndex;
    StartLine();
}

int CHtmlDrawer::PieceTop() const {
    const int h = m_hline.height;
    switch (m_defStyle.vAlign) {
        case kVAlignTop: return m_y;
        case kVAlignMiddle: return m_y + (h - m_tm.height) / 2;
        case kVAlignBottom: return m_y + h - m_tm.ascent;
        default: return m_y + h - m_tm.ascent - m_hline.descent;
    }
}

int CHtmlDrawer::ObjectTop(int height) const {
    const int h = m_hline.height;
    switch (m_defStyle.vAlign) {
        case kVAlignTop: return m_y;
        case kVAlignMiddle: return m_y + (h - height) / 2;
        case kVAlignBottom: return m_y + h - height;
        default: return m_y + h - m_hline.descent - height;
    }
}

void CHtmlDrawer::RecordLink(const QRect& r) {
    if (m_defStyle.linkKind == kLinkNone) return;
    m_arrLinks.push_back(LinkArea{r.left(), r.top(), r.left() + r.width(), r.top() + r.height(),
                                  m_defStyle.linkKind, m_nCurLink, m_defStyle.linkTarget});
}

QString CHtmlDrawer::CutToFit(QString* run, int room) {
    int best = -1;
    for (int i = 0; i < run->size(); ++i) {
        if (!IsBreakChar((*run)[i])) continue;
        if (m_pMeasure->TextExtent(run->left(i)).width() > room) break;
        best = i;
    }
    QString piece;
    if (best >= 0) {
        piece = run->left(best + 1);
        *run = run->mid(best + 1);
    } else if (!m_bLineHolds) {
        int k = 1;
        while (k < run->size() && m_pMeasure->TextExtent(run->left(k + 1)).width() <= room) ++k;
        piece = run->left(k);
        *run = run->mid(k);
    } else {
        return QString();
    }
    while (piece.endsWith(u' ')) piece.chop(1);
    int lead = 0;
    while (lead < run->size() && (*run)[lead] == u' ') ++lead;
    *run = run->mid(lead);
    return piece;
}

void CHtmlDrawer::AddRun(QString run) {
    if (run.isEmpty()) return;
    run = Transform(run, m_defStyle.textTransform);
    while (!run.isEmpty()) {
        QString piece;
        if (m_nWrapWidth != 0 && m_pMeasure->TextExtent(run).width() > m_rect.right - m_xLayout) {
            piece = CutToFit(&run, m_rect.right - m_xLayout);
            if (piece.isEmpty()) {
                if (m_bLineHolds) EndLine(true, 1);
                continue;
            }
        } else {
            piece = run;
            run.clear();
        }
        AddPiece(piece);
        if (!run.isEmpty()) EndLine(true, 1);
    }
}

void CHtmlDrawer::AddPiece(const QString& piece) {
    const QSize ext = m_pMeasure->TextExtent(piece);
    m_xLayout = Sum(m_xLayout, ext.width());
    if (Measuring()) {
        m_hline.hAlign = m_defStyle.hAlign;
        m_hline.height = qMax(m_hline.height, m_tm.ascent);
        m_hline.descent = qMax(m_hline.descent, m_tm.height - m_tm.ascent);
        m_hline.blanks += static_cast<int>(piece.count(u' '));
        m_x = Sum(m_x, ext.width());
    } else {
        const int top = PieceTop();
        const int start = m_x;
        DrawPieceText(piece, top, ext.width());
        RecordLink(QRect(start, top, m_x - start, ext.height()));
    }
    m_bLineHolds = true;
}

void CHtmlDrawer::DrawPieceText(const QString& piece, int top, int width) {
    QPainter* p = m_pDC->Painter();
    const int start = m_x;
    // Justified lines spread the free room over the blanks, word by word.
    QStringList words;
    if (m_nJustifyBlanks > 0 && piece.contains(u' ')) words = piece.split(u' ');
    else words << piece;
    int x = m_x;
    for (int w = 0; w < words.size(); ++w) {
        QString word = words[w];
        if (w + 1 < words.size()) word += u' ';
        const int ww = words.size() == 1 ? width : m_pMeasure->TextExtent(word).width();
        if (m_defStyle.bkMode == kOpaque) p->fillRect(QRect(x, top, ww, m_tm.height), ColorFromRef(m_defStyle.bkColor));
        p->drawText(QPoint(x, top + m_tm.ascent), word);
        x = Sum(x, ww);
        if (w + 1 < words.size() && m_nJustifyBlanks > 0) {
            const int extra = m_nJustifyRoom / m_nJustifyBlanks;
            m_nJustifyRoom -= extra;
            --m_nJustifyBlanks;
            x = Sum(x, extra);
        }
    }
    if (m_defStyle.overline) {
        const int thick = m_defStyle.weight >= 700 ? 2 : 1;
        p->fillRect(QRect(start, top, x - start, thick), ColorFromRef(m_defStyle.textColor));
    }
    m_x = x;
}

void CHtmlDrawer::AddObject(int width, int height, const std::function<void(const QRect&)>& draw) {
    if (width <= 0 || height <= 0) return;
    if (m_nWrapWidth != 0 && m_bLineHolds && width > m_rect.right - m_xLayout) EndLine(true, 1);
    if (Measuring()) {
        m_hline.height = qMax(m_hline.height, height);
        m_hline.hAlign = m_defStyle.hAlign;
    } else {
        const QRect r(m_x, ObjectTop(height), width, height);
        RecordLink(r);
        draw(r);
    }
    m_x = Sum(m_x, width);
    m_xLayout = Sum(m_xLayout, width);
    m_bLineHolds = true;
}

// --- tags -------------------------------------------------------------------

void CHtmlDrawer::HandleTag(QStringView content) {
    QString name, attributes;
    SplitTag(content, &name, &attributes);
    const bool closing = name.startsWith(u'/');
    if (closing) name.remove(0, 1);
    const auto it = m_mapTags.find(name);
    if (it == m_mapTags.end()) return;
    const TagRecord& tag = it->second;
    if (IsStyleTag(tag.code)) {
        if (closing) {
            if (m_arrStack.empty() || m_arrStack.back().name != tag.styleName) return;
            m_defStyle = m_arrStack.back();
            m_arrStack.pop_back();
        } else {
            m_defStyle.name = tag.styleName;
            m_arrStack.push_back(m_defStyle);
            OpenStyleTag(tag.code, name, attributes);
        }
        SelectStyleFont();
        return;
    }
    if (closing) return;
    switch (tag.code) {
        case kTagBr: EndLine(false, qMax(1, PlainNumber(attributes))); break;
        case kTagTab: {
            const int tw = qMax(1, m_nTabWidth);
            const int stops = qMax(1, PlainNumber(attributes));
            m_x = m_rect.left + ((m_x - m_rect.left) / tw + stops) * tw;
            m_xLayout = Measuring() ? m_x : m_rect.left + ((m_xLayout - m_rect.left) / tw + stops) * tw;
            m_bLineHolds = true;
            break;
        }
        case kTagHr: Rule(attributes); break;
        case kTagString: {
            const Attributes a = ParseAttributes(attributes);
            const int number = static_cast<int>(ParseNumber(a.Value(u"idres")));
            const QString s = number && m_loadString ? m_loadString(number) : QString();
            if (!s.isEmpty()) AddPiece(s);
            break;
        }
        case kTagBmp:
        case kTagIcon:
        case kTagIlst: Image(tag.code, attributes); break;
        default: break;
    }
}

void CHtmlDrawer::OpenStyleTag(int code, const QString& name, const QString& attributes) {
    HtmlStyle& s = m_defStyle;
    switch (code) {
        case kTagBold: s.weight = qMin(900, s.weight * 2); break;
        case kTagItalic: s.italic = !s.italic; break;
        case kTagUnderline: s.underline = !s.underline; break;
        case kTagStrikeout: s.strikeout = !s.strikeout; break;
        case kTagFont: {
            const Attributes a = ParseAttributes(attributes);
            for (const auto& [key, value] : a) {
                if (key == u"face") {
                    if (!value.isEmpty()) s.fontFamily = value;
                } else if (key == u"size") {
                    s.fontSize = Length(value, s.fontSize, true);
                } else if (key == u"color") {
                    s.textColor = Colour(value, s.textColor);
                } else if (key == u"weight") {
                    s.weight = ParseFontWeight(value, s.weight);
                } else if (key == u"bkgnd") {
                    if (value.isEmpty() || value == u"transparent") {
                        s.bkMode = kTransparent;
                    } else {
                        s.bkMode = kOpaque;
                        s.bkColor = Colour(value, s.bkColor);
                    }
                } else if (key == u"style") {
                    bool clear = false;
                    for (QChar c : value) {
                        if (c == u'-') { clear = true; continue; }
                        if (c == u'+') { clear = false; continue; }
                        if (c == u'b') s.weight = clear ? 400 : 700;
                        else if (c == u'i') s.italic = !clear;
                        else if (c == u'u') s.underline = !clear;
                        else if (c == u's') s.strikeout = !clear;
                        else if (c == u'o') s.overline = !clear;
                        else continue;
                        clear = false;
                    }
                }
            }
            break;
        }
        case kTagLeft: s.hAlign = kAlignLeft; break;
        case kTagCenter: s.hAlign = kAlignCenter; break;
        case kTagRight: s.hAlign = kAlignRight; break;
        case kTagJustify: s.hAlign = kAlignJustify; break;
        case kTagBaseline: s.vAlign = kVAlignBaseline; break;
        case kTagTop: s.vAlign = kVAlignTop; break;
        case kTagVCenter: s.vAlign = kVAlignMiddle; break;
        case kTagBottom: s.vAlign = kVAlignBottom; break;
        case kTagClass: ApplyStyleClass(name, s); break;
        case kTagSpan: {
            const Attributes a = ParseAttributes(attributes);
            if (const QString* c = a.Find(u"class")) ApplyStyleClass(u'.' + *c, s);
            break;
        }
        case kTagLink: {
            const Attributes a = ParseAttributes(attributes);
            if (const QString* href = a.Find(u"href")) {
                s.linkKind = kLinkHref;
                s.linkTarget = *href;
            } else if (const QString* msg = a.Find(u"msg")) {
                s.linkKind = kLinkMsg;
                s.linkTarget = *msg;
            } else {
                s.linkKind = kLinkMsg;
                s.linkTarget.clear();
            }
            ++m_nCurLink;
            ApplyStyleClass(m_nCurLink == m_nHoverLink ? QStringLiteral("a:hover") : QStringLiteral("a:link"), s);
            break;
        }
        default: break;
    }
}

void CHtmlDrawer::Rule(const QString& attributes) {
    HtmlStyle rule = m_defStyle;
    ApplyStyleClass(QStringLiteral("hr"), rule);
    const Attributes a = ParseAttributes(attributes);
    QString width = QStringLiteral("100%");
    int thick = rule.borderWidth;
    Color colour = rule.textColor;
    for (const auto& [key, value] : a) {
        if (key == u"width") width = value;
        else if (key == u"size") thick = Length(value, thick);
        else if (key == u"color") colour = Colour(value, colour);
    }
    const bool percent = width.endsWith(u'%');
    const int amount = percent ? ParseDecimal(width) : Length(width, 0);
    if (Measuring()) {
        m_hline.height = qMax(m_hline.height, Sum(thick, 8));
        if (percent) {
            m_hline.percentWidth = Sum(m_hline.percentWidth, amount);
            m_x = Sum(m_x, 1);
        } else {
            m_x = Sum(m_x, amount);
        }
        m_xLayout = m_x;
    } else {
        const int w = percent ? MulDiv(amount, m_rect.Width(), 100) : amount;
        const int mid = m_y + m_hline.height / 2;
        CDrawManager::DrawLine(m_pDC->Painter(), m_x, mid, Sum(m_x, w), mid, colour, kBorderSolid, thick);
        m_x = Sum(m_x, w);
        m_xLayout = Sum(m_xLayout, percent ? 1 : amount);
    }
    m_bLineHolds = true;
}

unsigned CHtmlDrawer::EffectLetters(const QString& letters) const {
    unsigned flags = 0;
    for (QChar c : letters) {
        if (c == u'g') flags |= kEffectGrey;
        else if (c == u'd') flags |= kEffectDarken;
        else if (c == u'l') flags |= kEffectLighten;
        else if (c == u's' && (m_imageShadow.dx || m_imageShadow.dy))
            flags |= m_imageShadow.gradient ? kEffectShadowGradient : kEffectShadow;
    }
    return flags;
}

QImage CHtmlDrawer::LoadImage(const Attributes& a) const {
    // Only the program's own resources and files: a raw handle or a module
    // named in the markup is never used.
    if (const QString* id = a.Find(u"idres")) {
        const int number = static_cast<int>(ParseNumber(*id));
        if (number && m_loadResource) {
            const QImage image = m_loadResource(number);
            if (!image.isNull()) return image;
        }
    }
    const QString* file = a.Find(u"file");
    if (file && !file->isEmpty()) {
        // Only regular files inside the markup's folder (the program folder
        // when it has none): markup names no FIFO and no file elsewhere.
        QString why;
        const QString base = m_strBaseFolder.isEmpty() ? platform::ProgramFolder() : m_strBaseFolder;
        const QString path = platform::ResolveInsideFolder(base, *file, &why);
        const QImage image = path.isEmpty() ? QImage() : platform::ReadImageFile(path, &why);
        if (image.isNull()) TellOnce(why);
        return image;
    }
    return QImage();
}

void CHtmlDrawer::Image(int code, const QString& attributes) {
    const Attributes a = ParseAttributes(attributes);
    auto text = [&](const char* key) { return a.Value(QString::fromLatin1(key)); };
    auto number = [&](const char* key) { return Length(text(key), 0); };
    const bool hasSource = a.Has(u"idres") || a.Has(u"file");
    const bool useKey = a.Has(u"mask");
    const Color key = Colour(text("mask"), RGB(255, 0, 255));
    const bool hot = m_defStyle.linkKind != kLinkNone && m_nCurLink == m_nHoverLink;
    const unsigned flags = EffectLetters(text(hot && a.Has(u"hotstyle") ? "hotstyle" : "style"));
    const int index = number("index");

    QImage picture;
    QSize natural;
    if (code == kTagIlst) {
        if (hasSource) {
            const QImage strip = LoadImage(a);
            if (strip.isNull()) return;
            int cx = number("cx"), cy = number("cy");
            if (!cx) cx = cy;
            if (!cy) cy = cx;
            if (!cx) cx = cy = qMin(strip.width(), strip.height());
            const int perRow = strip.width() / qMax(1, cx);
            const int frames = perRow * (strip.height() / qMax(1, cy));
            int frame = index;
            const int speed = number("speed");
            if (speed > 0) {
                ++m_nCurAni;
                if (Measuring()) m_arrAni.push_back(AnimationRecord{index, frames, 0, speed});
                else if (m_nCurAni < static_cast<int>(m_arrAni.size()))
                    frame = m_arrAni[static_cast<size_t>(m_nCurAni)].frame;
            }
            if (frame < 0 || frame >= frames) return;
            picture = strip.copy((frame % perRow) * cx, (frame / perRow) * cy, cx, cy);
        } else {
            if (index < 0 || index >= m_imageList.size()) return;
            picture = m_imageList[index];
            natural = m_imageListSize;
        }
    } else {
        picture = LoadImage(a);
        if (picture.isNull()) return;
        if (code == kTagIcon) natural = QSize(32, 32);
    }
    if (natural.isEmpty()) natural = picture.size();
    auto drawn = [&](const char* key, int own) {
        const QString v = text(key);
        if (v.isEmpty()) return own;
        if (v.endsWith(u'%')) return MulDiv(own, ParseDecimal(v), 100);
        return Length(v, own);
    };
    int w = drawn("width", natural.width());
    int h = drawn("height", natural.height());
    if (w <= 0 || h <= 0) return;
    const bool shadow = (flags & (kEffectShadow | kEffectShadowGradient)) != 0;
    const int ow = w, oh = h;
    if (shadow) {
        w = Sum(w, m_imageShadow.dx);
        h = Sum(h, m_imageShadow.dy);
    }
    AddObject(w, h, [&](const QRect& r) {
        DrawImageEffects(m_draw, m_pDC->Painter(), QRect(r.topLeft(), QSize(ow, oh)), picture, useKey, key, flags,
                         m_imageShadow);
    });
}

// --- tables -----------------------------------------------------------------

std::vector<CHtmlDrawer::RowRange> CHtmlDrawer::TableRows(const QString& text, int from, int to, int* columns) const {
    std::vector<RowRange> rows;
    int p = from;
    while (true) {
        const int tr = FindTag(text, u"tr", p, to, true);
        if (tr < 0) break;
        RowRange row;
        int rowBody;
        row.attributes = TagAttributesAt(text, tr, to, &rowBody);
        int rowEnd = FindTag(text, u"/tr", rowBody, to, true);
        const int nextRow = FindTag(text, u"tr", rowBody, to, true);
        if (rowEnd < 0 || (nextRow >= 0 && nextRow < rowEnd)) rowEnd = nextRow >= 0 ? nextRow : to;
        int c = rowBody;
        while (true) {
            const int td = FindTag(text, u"td", c, rowEnd, true);
            if (td < 0) break;
            Placement cell{};
            int body;
            cell.attributes = TagAttributesAt(text, td, rowEnd, &body);
            int cellEnd = FindTag(text, u"/td", body, rowEnd, true);
            if (cellEnd < 0) cellEnd = rowEnd;
            cell.from = body;
            cell.to = cellEnd;
            const Attributes a = ParseAttributes(cell.attributes);
            const QString* cs = a.Find(u"colspan");
            const QString* rs = a.Find(u"rowspan");
            cell.colSpan = cs ? qBound(1, static_cast<int>(ParseNumber(*cs)), kMaxGrid) : 1;
            cell.rowSpan = rs ? qBound(1, static_cast<int>(ParseNumber(*rs)), kMaxGrid) : 1;
            row.cells.push_back(cell);
            c = cellEnd;
        }
        rows.push_back(row);
        p = rowEnd;
    }
    // Grid positions: a cell takes the next one of its row not covered by a span.
    int cols = 0;
    for (const RowRange& r : rows) {
        int sum = 0;
        for (const Placement& c : r.cells) sum += c.colSpan;
        cols = qMax(cols, sum);
    }
    cols = qMin(cols, kMaxGrid);
    const int nRows = static_cast<int>(rows.size());
    std::vector<char> taken(static_cast<size_t>(nRows * cols), 0);
    for (int r = 0; r < nRows; ++r) {
        int col = 0;
        for (Placement& c : rows[static_cast<size_t>(r)].cells) {
            while (col < cols && taken[static_cast<size_t>(r * cols + col)]) ++col;
            if (col >= cols) {
                c.row = -1;  // no room left in the row
                continue;
            }
            c.row = r;
            c.column = col;
            c.colSpan = qMin(c.colSpan, cols - col);
            c.rowSpan = qMin(c.rowSpan, nRows - r);
            for (int k = 0; k < c.colSpan; ++k) taken[static_cast<size_t>(r * cols + col + k)] = 1;
            for (int k = 1; k < c.rowSpan; ++k) taken[static_cast<size_t>((r + k) * cols + col)] = 1;
            col += c.colSpan;
        }
    }
    *columns = cols;
    return rows;
}

void CHtmlDrawer::ReadElementAttributes(HtmlStyle& s, const QString& attributes, int kind) {
    if (kind == kCellElement) s.width = s.height = 0;
    const Attributes a = ParseAttributes(attributes);
    for (const auto& [key, value] : a) {
        if (kind == kTableElement && key == u"cellpadding") s.margin = Length(value, s.margin);
        else if (kind == kTableElement && key == u"cellspacing") s.padding = Length(value, s.padding);
        else if (kind == kTableElement && key == u"background") s.bkImage = value;
        else if (key == u"border") SetBorderWidth(s, Length(value, s.borderWidth));
        else if (key == u"borderstyle") SetBorderStyle(s, ParseBorderStyle(value, s.borderStyle));
        else if (key == u"bordercolor") s.borderLight = s.borderDark = Colour(value, s.borderLight);
        else if (key == u"bordercolorlight") s.borderLight = Colour(value, s.borderLight);
        else if (key == u"bordercolordark") s.borderDark = Colour(value, s.borderDark);
        else if (key == u"bgcolor") {
            s.bkColor = Colour(value, s.bkColor);
            if (s.bkEffect < 0) s.bkEffect = 0;
        } else if (key == u"bgmidcolor") s.bkMidColor = Colour(value, s.bkMidColor);
        else if (key == u"bgendcolor") s.bkEndColor = Colour(value, s.bkEndColor);
        else if (key == u"bgeffect") s.bkEffect = BackgroundEffect(value, s.bkEffect, Length(value, 0));
        else if (key == u"align") s.hAlign = ParseHAlign(value, s.hAlign);
        else if (key == u"valign") s.vAlign = ParseVAlign(value, s.vAlign);
        else if (kind == kCellElement && key == u"width") s.width = Length(value, s.width);
        else if (kind == kCellElement && key == u"height") s.height = Length(value, s.height);
    }
    if (s.borderStyle == kBorderNone || s.borderWidth == 0) s.borderStyle = s.borderWidth = 0;
    else if (s.borderStyle != kBorderSolid) s.borderWidth = 1;
    if (kind != kTableElement && s.borderWidth) s.borderWidth = 1;
}

QSize CHtmlDrawer::LayoutTable(const QString& text, int start, int end, const Box& box) {
    const int index = ++m_nTableCounter;
    ++m_nTableDepth;
    int body;
    const QString attributes = TagAttributesAt(text, start, end, &body);
    int inner = end;
    for (int k = end - 1; k >= body; --k) {  // the closing tag's "<"
        if (text[k] == u'<' && QStringView(text).mid(k, 7) == u"</table") {
            inner = k;
            break;
        }
    }
    const SavedStyle saved = PushStyle(QStringLiteral("table"));
    ReadElementAttributes(m_defStyle, attributes, kTableElement);
    const HtmlStyle table = m_defStyle;
    const int spacing = table.padding;
    const int border = table.borderWidth;
    const bool dbl = table.borderStyle == kBorderDouble;

    int columns = 0;
    std::vector<RowRange> rows = TableRows(text, body, inner, &columns);
    const int nRows = static_cast<int>(rows.size());

    if (Measuring()) {
        if (static_cast<int>(m_arrTables.size()) <= index) m_arrTables.resize(static_cast<size_t>(index) + 1);
    }
    TableRecord rec = index < static_cast<int>(m_arrTables.size()) ? m_arrTables[static_cast<size_t>(index)]
                                                                   : TableRecord{};
    if (Measuring()) {
        rec = TableRecord{};
        rec.columns = columns;
        rec.rows = nRows;
        rec.cells.assign(static_cast<size_t>(columns * nRows), CellRecord{});
        rec.columnWidths.assign(static_cast<size_t>(columns), 0);
        rec.columnFixed.assign(static_cast<size_t>(columns), 0);
        rec.rowHeights.assign(static_cast<size_t>(nRows), 0);
    }

    Box tableBox{box.left, box.top, box.left + rec.width, box.top + rec.height};
    std::vector<int> colWidths = rec.columnWidths;
    if (!Measuring()) {
        const int available = box.Width();
        if (available > rec.width) {
            if (ShareTableExcess(colWidths, rec.columnFixed, available - rec.width)) {
                tableBox.right = box.right;
            } else if (table.hAlign == kAlignCenter) {
                tableBox.left = box.left + (available - rec.width) / 2;
            } else if (table.hAlign == kAlignRight) {
                tableBox.left = box.right - rec.width;
            }
            if (tableBox.right != box.right) tableBox.right = tableBox.left + rec.width;
        }
        QPainter* p = m_pDC->Painter();
        const QRect tr(tableBox.left, tableBox.top, tableBox.Width(), rec.height);
        if (table.bkEffect >= 0) {
            m_draw.FillEffect(p, table.bkEffect, tr, table.bkColor, table.bkMidColor, table.bkEndColor, 5, 0);
        } else if (table.bkImage.size() > 5) {
            const int colon = table.bkImage.indexOf(u':');
            const QString kind = table.bkImage.left(colon);
            const QString ref = table.bkImage.mid(colon + 1);
            QImage tile;
            if (kind == u"idres" && m_loadResource) tile = m_loadResource(static_cast<int>(ParseNumber(ref)));
            else if (kind == u"file") {
                Attributes a;
                a.Add(QStringLiteral("file"), ref);
                tile = LoadImage(a);
            }
            if (!tile.isNull()) CDrawManager::TileBlt(p, tr.left(), tr.top(), tr.width(), tr.height(), tile, 0, 0, tile.width(), tile.height());
        }
        if (border > 0) CDrawManager::DrawFrame(p, tr, table.borderLight, table.borderDark, table.borderStyle, border);
    }
    const int inset = dbl ? 3 : border;
    const int innerLeft = Sum(tableBox.left, inset);
    const int innerTop = Sum(tableBox.top, inset);

    for (int r = 0; r < nRows; ++r) {
        const RowRange& row = rows[static_cast<size_t>(r)];
        const SavedStyle rowSaved = PushStyle(QStringLiteral("tr"));
        ReadElementAttributes(m_defStyle, row.attributes, kRowElement);
        for (const Placement& c : row.cells) {
            if (c.row < 0) continue;
            const SavedStyle cellSaved = PushStyle(QStringLiteral("td"));
            ReadElementAttributes(m_defStyle, c.attributes, kCellElement);
            const HtmlStyle cell = m_defStyle;
            const int pad = cell.margin + cell.borderWidth;
            if (Measuring()) {
                const int wrap = cell.width > 0 ? cell.width : m_nWrapWidth;
                const QSize content = LayoutBlock(text, c.from, c.to, Box{0, 0, wrap, 0});
                CellRecord& cr = rec.Cell(r, c.column);
                cr.colSpan = c.colSpan;
                cr.rowSpan = c.rowSpan;
                cr.contentWidth = qMax(content.width(), cell.width);
                cr.contentHeight = content.height();
                cr.outerWidth = Sum(qMax(cr.contentWidth, cell.width), 2 * static_cast<int64_t>(pad));
                cr.outerHeight = Sum(qMax(cr.contentHeight, cell.height), 2 * static_cast<int64_t>(pad));
                cr.fixedWidth = cell.width > 0 ? 1 : 0;
                for (int k = 1; k < c.colSpan; ++k) rec.Cell(r, c.column + k).colSpan = rec.Cell(r, c.column + k).rowSpan = -1;
                for (int k = 1; k < c.rowSpan; ++k) rec.Cell(r + k, c.column).colSpan = rec.Cell(r + k, c.column).rowSpan = -1;
            } else {
                const CellRecord& cr = rec.Cell(r, c.column);
                int left = Sum(innerLeft, spacing);
                for (int k = 0; k < c.column; ++k) left = Sum(left, static_cast<int64_t>(colWidths[static_cast<size_t>(k)]) + spacing + 1);
                int width = Held(static_cast<int64_t>(c.colSpan - 1) * (spacing + 1));
                for (int k = 0; k < c.colSpan; ++k) width = Sum(width, colWidths[static_cast<size_t>(c.column + k)]);
                int top = Sum(innerTop, spacing);
                for (int k = 0; k < r; ++k) top = Sum(top, static_cast<int64_t>(rec.rowHeights[static_cast<size_t>(k)]) + spacing + 1);
                int height = Held(static_cast<int64_t>(c.rowSpan - 1) * (spacing + 1));
                for (int k = 0; k < c.rowSpan; ++k) height = Sum(height, rec.rowHeights[static_cast<size_t>(r + k)]);
                const QRect cellRect(left, top, width, height);
                QPainter* p = m_pDC->Painter();
                if (cell.bkEffect >= 0)
                    m_draw.FillEffect(p, cell.bkEffect, cellRect, cell.bkColor, cell.bkMidColor, cell.bkEndColor, 5, 0);
                CDrawManager::DrawFrame(p, cellRect, cell.borderLight, cell.borderDark, cell.borderStyle, cell.borderWidth);
                Box content{Sum(left, pad), Sum(top, pad), Sum(Sum(left, width), -static_cast<int64_t>(pad)),
                            Sum(Sum(top, height), -static_cast<int64_t>(pad))};
                if (cell.vAlign == kVAlignMiddle) content.top += (content.bottom - content.top - cr.contentHeight) / 2;
                else if (cell.vAlign == kVAlignBottom) content.top = content.bottom - cr.contentHeight;
                LayoutBlock(text, c.from, c.to, content);
            }
            RestoreStyle(cellSaved);
        }
        RestoreStyle(rowSaved);
    }

    if (Measuring()) {
        // Spans of 1 first, then wider ones share what they still lack.
        const auto share = [&](int count, bool columnsWay) {
            std::vector<int>& sizes = columnsWay ? rec.columnWidths : rec.rowHeights;
            for (int s = 1; s <= count; ++s)
                for (int r = 0; r < nRows; ++r)
                    for (int c = 0; c < columns; ++c) {
                        const CellRecord& cr = rec.Cell(r, c);
                        if ((columnsWay ? cr.colSpan : cr.rowSpan) != s) continue;
                        const int at = columnsWay ? c : r;
                        const int outer = columnsWay ? cr.outerWidth : cr.outerHeight;
                        if (columnsWay)
                            for (int k = 0; k < s; ++k) rec.columnFixed[static_cast<size_t>(c + k)] |= cr.fixedWidth;
                        if (s == 1) sizes[static_cast<size_t>(at)] = qMax(sizes[static_cast<size_t>(at)], outer);
                        else ShareSpanExcess(sizes, at, s, outer, columnsWay);
                    }
        };
        share(columns, true);
        share(nRows, false);
        int w = Held(static_cast<int64_t>(columns + 1) * spacing + qMax(0, columns - 1));
        for (int v : rec.columnWidths) w = Sum(w, v);
        int h = Held(static_cast<int64_t>(nRows + 1) * spacing + qMax(0, nRows - 1));
        for (int v : rec.rowHeights) h = Sum(h, v);
        const int64_t frame = dbl ? 6 : 2 * static_cast<int64_t>(border);
        rec.width = Sum(w, frame);
        rec.height = Sum(h, frame);
        m_arrTables[static_cast<size_t>(index)] = rec;
    }

    RestoreStyle(saved);
    SelectStyleFont();
    --m_nTableDepth;
    return QSize(Measuring() ? rec.width : tableBox.Width(), rec.height);
}

// --- styles and values ------------------------------------------------------

CHtmlDrawer::SavedStyle CHtmlDrawer::PushStyle(const QString& name) {
    SavedStyle saved{m_defStyle, m_arrStack.size()};
    m_defStyle.name = name;
    m_arrStack.push_back(m_defStyle);
    ApplyStyleClass(name, m_defStyle);
    return saved;
}

void CHtmlDrawer::RestoreStyle(const SavedStyle& saved) {
    // Back to the saved style and stack, whatever the markup left open.
    m_defStyle = saved.style;
    m_arrStack.resize(saved.depth);
}

void CHtmlDrawer::SelectStyleFont() {
    m_font = FontOfStyle(m_defStyle);
    m_pMeasure->SelectFont(m_font);
    m_tm = m_pMeasure->Metrics();
    if (Measuring() || !m_pDC || !m_pDC->Painter()) return;
    QPainter* p = m_pDC->Painter();
    p->setFont(ToQFont(m_font));
    p->setPen(ColorFromRef(m_defStyle.textColor));
    p->setBackgroundMode(m_defStyle.bkMode == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p->setBackground(ColorFromRef(m_defStyle.bkColor));
}

void CHtmlDrawer::ApplyStyleClass(const QString& name, HtmlStyle& style) {
    const auto it = m_mapStyles.find(name.toLower());
    if (it == m_mapStyles.end()) return;
    ApplyDeclarations(it->second, style, m_mapColors, Lengths());
}

LengthContext CHtmlDrawer::Lengths() {
    LengthContext c;
    if (!m_pMeasure) return c;
    CHtmlMeasurer* m = m_pMeasure;
    c.exHeight = [m] { return m->TextExtent(QStringLiteral("x")).height(); };
    c.emHeight = m_tm.height;
    c.logPixelsY = m_pMeasure->LogPixelsY();
    return c;
}

int CHtmlDrawer::Length(const QString& text, int current, bool table) {
    return ParseLength(text, current, table, Lengths());
}

Color CHtmlDrawer::Colour(const QString& text, Color current) const { return ParseColor(text, current, m_mapColors); }
