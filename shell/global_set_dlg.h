#pragma once

// The global settings dialog: a tree of the settings pages on the left, the
// selected page on the right. Every page is made when the dialog opens and
// loads its own part of the configuration; OK checks every page's values,
// then every page saves its own part, the open window takes a changed
// language, and an open case is reprocessed when its SpO2 parameters
// changed. Cancel saves nothing.

#include <QDialog>
#include <QString>
#include <vector>

class CChanInfoDlg;
class CFlowPropertyPage;
class CHospitalInfoDlg;
class CLanguageSetDlg;
class CMarkSetDlg;
class CSettingsPage;
class CSpO2PropertyPage;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SystemOptionsPage;

class CGlobalSetDlg : public QDialog {
public:
    enum { IDD = 131, IDC_TREE = 1001, IDC_FRAME = 1002 };

    CGlobalSetDlg(const QString& configPath, QWidget* parent = nullptr);
    ~CGlobalSetDlg() override;

    void SetCaption(const QString& caption) { m_strCaption = caption; }
    // False when the dialog edits a file the open case does not read (the
    // program's settings while a case is open): nothing is reanalysed.
    void SetOpenCaseFollows(bool follows) { m_bOpenCaseFollows = follows; }
    void SetButtonTexts();

    // Makes the pages and fills the tree; runs once (also when the dialog is shown).
    void OnInitDialog();
    void OnSelChanged();
    void ShowPage(CSettingsPage* page);
    // Checks, then saves every page; closes on success.
    void OnOK();
    void ApplyLanguageChange();

    void accept() override { OnOK(); }
    void reject() override;

    QTreeWidget* Tree() const { return m_tree; }
    CSettingsPage* CurrentPage() const { return m_pCurrentPage; }
    // The tree item that shows the page; null when none.
    QTreeWidgetItem* ItemOf(const CSettingsPage* page) const;
    // True once any page saved (also when the dialog was then cancelled).
    bool Saved() const { return m_bSaved; }

    CHospitalInfoDlg* m_pHospital;
    CChanInfoDlg* m_pChannels;
    CMarkSetDlg* m_pMarks;
    CLanguageSetDlg* m_pLanguage;
    CSpO2PropertyPage* m_pSpO2;
    CFlowPropertyPage* m_pFlow;
    SystemOptionsPage* m_pOptions;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The steps after the saves: language, close, reprocessing.
    void Finish(int result);
    std::vector<CSettingsPage*> PagesInSaveOrder() const;

    QString m_strConfigPath;
    QString m_strCaption;
    QTreeWidget* m_tree;
    QFrame* m_frame;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    CSettingsPage* m_pCurrentPage = nullptr;
    bool m_bInitialized = false;
    bool m_bSaved = false;
    bool m_bOpenCaseFollows = true;
};
