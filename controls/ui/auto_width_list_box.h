#pragma once

// A list box whose horizontal scroll extent follows its widest text.

#include <QListWidget>

class CAutoWidthListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CAutoWidthListBox(QWidget* parent = nullptr);

    // The index of the new string, or -1.
    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    // The number of strings left, or -1 for an index outside the list.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return count(); }
    QString GetText(int index) const;
    int GetHorizontalExtent() const { return m_nMaxWidth; }

private:
    void SetHorizontalExtent(int extent);

    int m_nMaxWidth = 0;
};
