#include "shell/chan_info_dlg.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "app/app_globals.h"
#include "app/settings_set.h"
#include "controls/ui/color_list_ctrl.h"
#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

CChanInfoDlg::CChanInfoDlg(QWidget* parent) : CConfigDlg(IDD, parent) {
    auto* outer = new QVBoxLayout(this);
    m_list = new CColorListCtrl(this);
    platform::setControlId(m_list, IDC_LIST);
    ColorListFields fields;
    fields.color = [](const void* r) { return static_cast<COLORREF>(static_cast<const tCHAN_STYLE*>(r)->Color); };
    fields.setColor = [](void* r, COLORREF c) { static_cast<tCHAN_STYLE*>(r)->Color = c; };
    fields.flag = [](const void* r) { return static_cast<const tCHAN_STYLE*>(r)->IsVisible; };
    m_list->SetRecordFields(fields);
    outer->addWidget(m_list);
    AddReturnButton(outer);
    connect(m_list, &QTableWidget::cellClicked, this, &CChanInfoDlg::OnClickList);
}

void CChanInfoDlg::SetConfigFile(const QString& path) {
    m_strConfigPath = path;
    m_styles.Load(path);
}

void CChanInfoDlg::OnInitDialog() {
    const QString section = QStringLiteral("Global Setting");
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->InsertColumn(0, UiText(section, QStringLiteral("IDS_CHANNAME")));
    m_list->InsertColumn(1, UiText(section, QStringLiteral("IDS_STATIC_COLOR")));
    m_list->InsertColumn(2, UiText(section, QStringLiteral("IDS_CHECK_CH_HIDE")));
    // Each column a third of the list's width, whatever its size.
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // With a model, only the channels it records.
    const std::vector<ChannelInfo>* channels =
        g_pSettingsSet ? &g_pSettingsSet->m_ChannelList.m_vecChannels : nullptr;
    for (tCHAN_STYLE& style : m_styles.GetStyles()) {
        if (!g_strProject.isEmpty()) {
            bool recorded = false;
            if (channels)
                for (const ChannelInfo& c : *channels) recorded = recorded || c.ID == style.ID;
            if (!recorded) continue;
        }
        const int row = m_list->InsertItem(m_list->GetItemCount(), style.Name);
        m_list->SetItemData(row, &style);
    }
}

void CChanInfoDlg::OnClickList(int row, int column) {
    if (row < 0 || column != 2) return;
    auto* style = static_cast<tCHAN_STYLE*>(m_list->GetItemData(row));
    if (!style) return;
    style->IsVisible = style->IsVisible ? 0 : 1;
    m_list->viewport()->update();
}

bool CChanInfoDlg::OnOK() {
    // No styles were read: there is nothing of the page's in the file.
    if (m_styles.GetStyles().empty()) return true;
    return m_styles.Save() == 1;
}
