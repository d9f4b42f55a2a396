#include "controls/ui/color_list_ctrl.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "controls/sys_colors.h"
#include "controls/ui/color_drop_cursor.h"
#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/color_picker_button.h"
#include "controls/ui/edit_list_ctrl.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

CColorListCtrl::CColorListCtrl(QWidget* parent) : CListCtrl(parent), m_crColor(GetSysColor(COLOR_BTNFACE)) {
    m_fields.color = [](const void* r) { return static_cast<const ColorListRecord*>(r)->Color; };
    m_fields.setColor = [](void* r, COLORREF c) { static_cast<ColorListRecord*>(r)->Color = c; };
    m_fields.flag = [](const void* r) { return static_cast<const ColorListRecord*>(r)->Flag; };
    setDragDropMode(QAbstractItemView::NoDragDrop);
}

CColorListCtrl::~CColorListCtrl() { ClosePalette(); }

COLORREF CColorListCtrl::RowColor(int row) const {
    const void* data = GetItemData(row);
    return data && m_fields.color ? m_fields.color(data) : 0;
}

int CColorListCtrl::RowFlag(int row) const {
    const void* data = GetItemData(row);
    return data && m_fields.flag ? m_fields.flag(data) : 0;
}

bool CColorListCtrl::DrawCell(QPainter* p, const QStyleOptionViewItem& option, int row, int col) {
    if (col == 1) {
        DrawColorSwatchCell(p, option.rect, ColorFromRef(RowColor(row)));
        return true;
    }
    if (col == 2) {
        p->fillRect(option.rect, SysColor(COLOR_WINDOW));
        const int side = qMin(13, option.rect.height() - 2);
        const QRect box(option.rect.left() + (option.rect.width() - side) / 2,
                        option.rect.top() + (option.rect.height() - side) / 2, side, side);
        p->save();
        p->setPen(QColor(0x80, 0x80, 0x80));
        p->setBrush(Qt::white);
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (RowFlag(row) == 0) {
            QPen tick(Qt::black, 2);
            p->setPen(tick);
            p->drawPolyline(QPolygon({QPoint(box.left() + 3, box.center().y()),
                                      QPoint(box.left() + side / 2 - 1, box.bottom() - 3),
                                      QPoint(box.right() - 2, box.top() + 3)}));
        }
        p->restore();
        return true;
    }
    return false;
}

void CColorListCtrl::mousePressEvent(QMouseEvent* event) {
    CListCtrl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint global = event->globalPosition().toPoint();
    if (m_palette) {
        m_palette->OnLButtonDown(global);
        return;
    }
    const auto [row, col] = SubItemHitTest(event->position().toPoint());
    if (row < 0 || col != 1) return;
    m_nActiveItem = row;
    m_nActiveColumn = col;
    // The palette starts on the row's own colour, so "the same colour" means
    // the colour this row already has.
    m_crColor = RowColor(row);
    const QRect cell = GetSubItemRect(row, col);
    const QRect anchor(viewport()->mapToGlobal(cell.topLeft()), cell.size());
    m_palette = CColorPaletteWnd::Open(this, anchor, m_crColor);
    connect(m_palette, &CColorPaletteWnd::Picked, this, &CColorListCtrl::OnPicked);
    connect(m_palette, &CColorPaletteWnd::MoreColors, this, &CColorListCtrl::OnMoreColors);
    connect(m_palette, &CColorPaletteWnd::CursorRequest, this, [this](int over) {
        viewport()->setCursor(m_palette && over != 1 ? ColorDropCursor() : QCursor(Qt::ArrowCursor));
    });
    connect(m_palette, &CColorPaletteWnd::Cancelled, this, [this] {
        ClosePalette();
        m_nActiveItem = m_nActiveColumn = -1;
    });
    m_palette->OnLButtonDown(global);
}

void CColorListCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (m_palette) {
        m_palette->OnMouseMove(event->globalPosition().toPoint());
        return;
    }
    CListCtrl::mouseMoveEvent(event);
}

void CColorListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    CListCtrl::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_palette) m_palette->OnLButtonUp(event->globalPosition().toPoint());
}

void CColorListCtrl::SetColor(COLORREF colour) {
    m_crColor = colour;
    PostColorCommand(this, m_buddy, colour, [this] { emit Command(platform::controlId(this)); });
    if (void* data = GetItemData(m_nActiveItem); data && m_fields.setColor) m_fields.setColor(data, colour);
}

void CColorListCtrl::OnPicked(COLORREF colour) {
    // The same colour, or no colour cell: the palette stays open.
    if (colour == m_crColor || m_nActiveColumn != 1 || m_nActiveItem < 0) return;
    SetColor(colour);
    ClosePalette();
    m_nActiveItem = m_nActiveColumn = -1;
    viewport()->update();
}

void CColorListCtrl::OnMoreColors() {
    const int row = m_nActiveItem;
    ClosePalette();
    QColor chosen;
    if (row >= 0 && platform::Ui().PickColor(this, ColorFromRef(m_crColor), &chosen) && chosen.isValid()) {
        m_nActiveItem = row;
        SetColor(RefFromColor(chosen));
    }
    m_nActiveItem = m_nActiveColumn = -1;
    viewport()->update();
}

void CColorListCtrl::ClosePalette() {
    if (!m_palette) return;
    CColorPaletteWnd* wnd = m_palette;
    m_palette = nullptr;
    wnd->disconnect(this);
    wnd->releaseMouse();
    wnd->releaseKeyboard();
    wnd->close();
    viewport()->unsetCursor();
}

void CColorListCtrl::OnEndLabelEdit(const LvDispInfo& info) {
    if (info.hasText) SetItemText(info.iItem, 0, info.text);
}
