#include "controls/ui/auto_width_list_box.h"

#include <QScrollBar>

#include "controls/list_extents.h"

CAutoWidthListBox::CAutoWidthListBox(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CAutoWidthListBox::AddString(const QString& text) { return InsertString(-1, text); }

int CAutoWidthListBox::InsertString(int index, const QString& text) {
    if (index < -1 || index > count()) return -1;
    const int at = index == -1 ? count() : index;
    insertItem(at, text);
    const int extent = ListTextExtent(fontMetrics().horizontalAdvance(text));
    if (extent > m_nMaxWidth) SetHorizontalExtent(extent);
    return at;
}

int CAutoWidthListBox::DeleteString(int index) {
    if (index < 0 || index >= count()) return -1;
    delete takeItem(index);
    QStringList texts;
    for (int i = 0; i < count(); ++i) texts << item(i)->text();
    SetHorizontalExtent(WidestListExtent(texts, fontMetrics()));
    return count();
}

void CAutoWidthListBox::ResetContent() {
    clear();
    SetHorizontalExtent(0);
}

QString CAutoWidthListBox::GetText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void CAutoWidthListBox::SetHorizontalExtent(int extent) {
    m_nMaxWidth = extent;
    updateGeometries();
}
