#pragma once

// A dialog whose face-coloured pixels are cut away, so that only its one
// child (control 1107, stretched over the dialog) shows, without the
// dialog's ground around and between what the child draws.

#include <QDialog>

class CLayeredDialog : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 234, IDC_CHILD = 1107 };

    explicit CLayeredDialog(QWidget* parent = nullptr);

    QWidget* Child() const { return m_child; }
    // Cuts the window to its pixels that are not the face colour; false when
    // the desktop can't cut windows (the dialog then stays opaque).
    bool OnInitDialog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_child;
};
