#pragma once

#include <QFont>

// The start screen: product name, logo, the two large buttons (case library
// or recorder initialisation; import of recorder files) and the hidden
// copyright dialog behind a typed key sequence.

#include <QDialog>
#include <QImage>
#include <QRect>
#include <memory>

#include "controls/ui/lang_inter_form_view.h"

class QLabel;
class RecorderDetection;
class QPushButton;

class CLogoDocument : public CDocument {};

// Where the start screen's controls go for a client rectangle.
struct LogoLayout {
    QRect title;     // 1156, empty at the origin
    QRect picture;   // 1162
    QRect heading;   // 1145
    QRect button1;   // 1036
    QRect caption1;  // 1163
    QRect button2;   // 1157
    QRect caption2;  // 1164
};
// Rectangles from edges (left, top, right, bottom), right and bottom exclusive.
LogoLayout ComputeLogoLayout(const QRect& client);
// "Arial" of the given pixel height and average character width, weight 100.
QFont LogoFont(int height, int width, bool underline = false);

class CLogoFormView : public CLangInterFormView {
public:
    enum {
        IDD = 130,
        IDC_TITLE = 1156,
        IDC_HEADING = 1145,
        IDC_CAPTION1 = 1163,
        IDC_CAPTION2 = 1164,
        IDC_START = 1036,
        IDC_IMPORT = 1157,
        IDC_PICTURE = 1162,
    };

    CLogoFormView();
    ~CLogoFormView() override;

    void OnInitialUpdate() override;
    bool ApplyLanguageTexts() override;
    void LayoutControls();
    void OnStartButton();
    void OpenCopyrightDialog();

    // Whether new start screens watch for an attached recorder (on by default;
    // tests without a recorder turn it off).
    static void EnableDeviceDetection(bool enable);

    // Typed keys since the last Enter, as text.
    QString TypedKeys() const;
    const QImage& Logo() const { return m_logo; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was taken (the copyright dialog opened).
    bool PreTranslateKey(int qtKey);

    QImage m_logo;
    bool m_bInitialised = false;
    QLabel* m_title;
    QLabel* m_heading;
    QLabel* m_caption1;
    QLabel* m_caption2;
    QPushButton* m_start;
    QPushButton* m_import;
    QWidget* m_picture;
    unsigned char m_keys[7] = {0, 0, 0, 0, 0, 0, 0};
};

class CopyrightDlg : public QDialog {
public:
    enum { IDD = 255, IDC_ICON = 1092, IDC_VERSION = 1090, IDC_COPYRIGHT = 1091 };
    CopyrightDlg();
};
