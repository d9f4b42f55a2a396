#pragma once

// A report list whose column 1 shows each row's colour (a click there opens
// the colour pop-up for that row) and whose column 2 shows the row's flag
// as a flat check box, checked when the flag is 0. The rows' item data are
// records of the dialog that fills the list; the list reaches their colour
// and flag through the record fields it is given.

#include <QPointer>
#include <functional>

#include "controls/colorref.h"
#include "controls/ui/in_place_edit.h"
#include "controls/ui/list_ctrl.h"

class CColorPaletteWnd;
class QLineEdit;

// The record a row points to when no other fields are given.
struct ColorListRecord {
    COLORREF Color = 0;
    int Flag = 0;
};

struct ColorListFields {
    std::function<COLORREF(const void*)> color;
    std::function<void(void*, COLORREF)> setColor;
    std::function<int(const void*)> flag;
};

class CColorListCtrl : public CListCtrl {
    Q_OBJECT
public:
    explicit CColorListCtrl(QWidget* parent = nullptr);
    ~CColorListCtrl() override;

    void SetRecordFields(const ColorListFields& fields) { m_fields = fields; }
    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    COLORREF GetColor() const { return m_crColor; }
    bool IsPaletteOpen() const { return m_palette != nullptr; }
    CColorPaletteWnd* Palette() const { return m_palette; }
    int ActiveItem() const { return m_nActiveItem; }
    int ActiveColumn() const { return m_nActiveColumn; }

    COLORREF RowColor(int item) const;
    int RowFlag(int item) const;

    bool DrawCell(QPainter* painter, const QStyleOptionViewItem& option, int item, int subItem) override;

    void OnPicked(COLORREF colour);
    void OnMoreColors();
    // A given text becomes the item's text.
    void OnEndLabelEdit(const LvDispInfo& info);

signals:
    void Command(int controlId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetColor(COLORREF colour);
    void ClosePalette();

    ColorListFields m_fields;
    QPointer<CColorPaletteWnd> m_palette;
    COLORREF m_crColor;
    QPointer<QLineEdit> m_buddy;
    int m_nActiveItem = -1;
    int m_nActiveColumn = -1;
};
