#pragma once

// The glossary of diagnosis phrases (list with Add, Delete, Modify, Insert) and
// the one-field dialog that edits a phrase.

#include <QDialog>
#include <QString>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CGlossaryDlg : public QDialog {
public:
    enum { IDD = 254, IDC_LIST = 1006, IDC_ADD = 1024, IDC_DELETE = 1026, IDC_MODIFY = 1008, IDC_INSERT = 26000 };

    explicit CGlossaryDlg(QWidget* parent = nullptr);

    // Empty unless the dialog was closed by Insert.
    QString GetSelectedText() const { return m_strResult; }

    void LoadGlossary();
    bool SaveGlossary();
    void OnAdd();
    void OnDelete();
    void OnModify();
    void OnInsert();

private:
    QList<int> SelectedRows() const;

    QString m_strCaption;
    QListWidget* m_list;
    QString m_strResult;
};

class CGlossaryEditDlg : public QDialog {
public:
    enum { IDD = 253, IDC_TEXT = 1011 };

    explicit CGlossaryEditDlg(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // The text, trimmed at both ends.
    QString GetText() const { return m_strText.trimmed(); }
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_bInitialised = false;
    QPlainTextEdit* m_edit;
    QString m_strText;
};
