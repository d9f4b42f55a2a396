#pragma once

// What every page of the global settings dialog shares: it is a modeless
// child of that dialog, swallows Escape (only the dialog cancels), sends OK
// to the dialog from its hidden "Return" button (4024) or Enter, checks its
// values before anything is saved, and saves its own part on OK.

#include <QDialog>
#include <QString>

class QLayout;

class CSettingsPage : public QDialog {
public:
    enum { IDC_RETURN = 4024 };

    CSettingsPage(int templateId, QWidget* parent);

    int TemplateId() const { return m_nTemplateId; }

    // Fills the controls; runs once, before the page is first shown.
    virtual void OnInitDialog() {}
    // Controls to members (true) or members to controls (false).
    virtual void DoDataExchange(bool saveAndValidate) { (void)saveAndValidate; }
    void UpdateData(bool saveAndValidate) { DoDataExchange(saveAndValidate); }
    // A text for the user naming the first value that cannot be saved and
    // what it may be; empty when every value may be saved.
    virtual QString CheckValues() { return {}; }
    // Saves the page's part of the settings; false when it could not be written.
    virtual bool OnOK() { return true; }

    // Sends OK to the dialog the page lives in.
    void OnReturn();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The hidden "Return" button, added to the layout.
    void AddReturnButton(QLayout* layout);

private:
    int m_nTemplateId;
};
