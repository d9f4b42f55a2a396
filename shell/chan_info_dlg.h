#pragma once

// The channel page: colour and visibility of each channel's display style,
// on a copy of the styles that only OK writes back.

#include "app/show_chan_style.h"
#include "shell/config_dlg.h"

class CColorListCtrl;

class CChanInfoDlg : public CConfigDlg {
public:
    enum { IDD = 133, IDC_LIST = 1023 };

    explicit CChanInfoDlg(QWidget* parent = nullptr);

    // Stores the path and loads the page's styles from it.
    void SetConfigFile(const QString& path);

    void OnInitDialog() override;
    bool OnOK() override;
    // A click on a row's third column shows or hides that channel.
    void OnClickList(int row, int column);

    CColorListCtrl* List() const { return m_list; }
    CShowChanStyle m_styles;

private:
    CColorListCtrl* m_list;
};
