#pragma once

// The print preview's toolbar (dialog 251): nine push buttons on one row,
// each sending its command. Their captions come from the language file and
// are set by the preview's update pass.

#include <QWidget>
#include <array>
#include <functional>

class QPushButton;

// The preview's commands, with the numbers the toolbar sends.
enum PreviewCommand : int {
    ID_PREVIEW_CLOSE = 58112,
    ID_PREVIEW_NUMPAGE = 58113,
    ID_PREVIEW_NEXT = 58114,
    ID_PREVIEW_PREV = 58115,
    ID_PREVIEW_PRINT = 58116,
    ID_PREVIEW_ZOOMIN = 58117,
    ID_PREVIEW_ZOOMOUT = 58118,
    ID_REPORT_TITLE = 1217,
    ID_EXPORT_REPORT = 1218,
};

class CPreviewDialogBar : public QWidget {
public:
    enum { IDD = 251, AFX_IDW_PREVIEW_BAR = 59394 };

    // The buttons' commands from left to right.
    static const std::array<int, 9>& Commands();

    explicit CPreviewDialogBar(QWidget* parent = nullptr);

    // The button of a command (its control id is the command); null when none.
    QPushButton* Button(int command) const;
    void SetCommandHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

private:
    std::function<void(int)> m_handler;
};
