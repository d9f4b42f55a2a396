#include "print/qel320_print_view.h"

#include "app/app_globals.h"
#include "app/channel_settings.h"
#include "app/settings_set.h"
#include "cases/case_record.h"
#include "print/qel_rate_line.h"

using namespace platform;

void CQel320PrintView::DrawHeartRateSection(CDC* dc, CRect box) {
    ChannelInfo ecg;
    ecg.Samples = 0;
    if (g_pSettingsSet) g_pSettingsSet->GetChannelInfoByName(ecg, QStringLiteral("Ecg"));
    PaintQelItems(dc, LayoutQelRateLine(HeartRateLine(g_strCaseFolder, g_patientInfo.m_tRecordStart, ecg.Samples), box,
                                        false),
                  nullptr);
}

void CQel320PrintView::DrawLogo(CDC* dc, const CRect& box) {
    DrawImageFile(dc, box.left, box.top, box.right, box.bottom, LogoPath());
}
