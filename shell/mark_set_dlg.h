#pragma once

// The event-type page: each type's shown name and colour, on a copy of the
// mark list that only OK writes back. The name is edited in place (a click
// on a selected row's name) or, with the colour, in the edit dialog (a
// double click).

#include "app/language_texts.h"
#include "app/mark_settings.h"
#include "shell/config_dlg.h"

class CEditListCtrl;
class QLabel;
struct LvDispInfo;

class CMarkSetDlg : public CConfigDlg {
public:
    enum { IDD = 135, IDC_LIST = 1022, kNameColumn = 1 };

    explicit CMarkSetDlg(QWidget* parent = nullptr);

    // Loads the page's own mark list from the path and keeps it.
    void SetConfigFile(const QString& path);

    void OnInitDialog() override;
    bool OnOK() override;

    // The edit dialog over a row; true when the row changed.
    bool EditRow(int row);
    // The in-place edit of a row's name; null when the name is read-only.
    QWidget* StartNameEdit(int row);
    void OnEndLabelEdit(const LvDispInfo& info);

    // The name shown for a type, and the stored name of a typed one.
    QString ShownName(const MarkRecord& mark) const;
    void SetShownName(MarkRecord& mark, const QString& name) const;

    CEditListCtrl* List() const { return m_list; }
    MarkSettings m_marks;

private:
    void FillRow(int row);

    CEditListCtrl* m_list;
    QLabel* m_hint;
    LanguageTexts m_texts;
};
