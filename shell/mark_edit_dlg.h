#pragma once

// Edits one event type's shown name and colour. A name or colour the type
// marks as read-only cannot be changed.

#include <QDialog>

#include "controls/colorref.h"

class CColorPickerButton;
class QLabel;
class QLineEdit;

class CMarkEditDlg : public QDialog {
public:
    enum { IDC_NAME = 1011, IDC_COLOR = 1012, kNameChars = 18, kNameBytes = 40 };

    CMarkEditDlg(const QString& name, COLORREF color, bool nameReadOnly, bool colorReadOnly, QWidget* parent = nullptr);

    QString Name() const;
    COLORREF Color() const;
    QLineEdit* NameEdit() const { return m_name; }
    // Cuts the name to its limits; acts only after initialisation.
    void OnChangeLimitedEdit();

    void accept() override;

private:
    QLineEdit* m_name;
    CColorPickerButton* m_color;
    bool m_bInitialized = false;
};
