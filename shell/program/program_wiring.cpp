#include "shell/program/program_wiring.h"

#include "analysis/case_processor.h"
#include "app/command_ids.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "cases/case_record.h"
#include "cases/edf_to_raw_converter.h"
#include "cases/ui/case_delete_dlg.h"
#include "cases/ui/case_info_dlg.h"
#include "controls/ui/doc_template_registry.h"
#include "platform/ui/ui_service.h"
#include "print/ui/print_frame.h"
#include "results/ui/report_view_command.h"
#include "results/ui/template_select_dlg.h"
#include "review/ui/wave_child_frame.h"

namespace {

// The report of the open case in the main frame's print window.
bool ShowReportPreview() {
    CMainFrame* main = AfxGetApp() ? AfxGetApp()->GetMainFrame() : nullptr;
    CPrintFrame* frame = main ? main->GetPrintFrame() : nullptr;
    if (!frame) return false;
    frame->SetMainFrame(main);
    return frame->ShowPrintPreview();
}

}  // namespace

void WireProgram() {
    CDocTemplateRegistry::Register(1, [](CMDIFrameHost* host) { return new CChildFrame(host); });
    CDocTemplateRegistry::Register(2, [](CMDIFrameHost* host) { return new CWaveChildFrame(host); });

    CaseProcessing processing;
    processing.process = [](const QString& folder, std::atomic<int>* cancel) { return CaseProcessor(folder, cancel); };
    processing.reset = []() { ResetCaseGlobals(); };
    processing.progress = []() { return g_nProcessProgress.load(); };
    processing.step = []() { return g_strProcessStep.Get(); };
    processing.finished = []() { return g_nProcessFinished.load(); };
    SetDefaultCaseProcessing(processing);

    InstallErrorLogCaseIdentity();

    CWaveChildFrame::SetCommandHandler(ID_REPORT_TEMPLATE, [](CWaveChildFrame* frame) {
        CTemplateSelectDlg dlg(frame);
        platform::Ui().ExecDialog(dlg);
    });
    InstallReportViewCommand();
    SetTx41PreviewHandler(ShowReportPreview);
    CWaveChildFrame::SetCommandHandler(ID_PRINT_PREVIEW_CASE, [](CWaveChildFrame*) {
        if (WritePrintPreviewResults()) ShowReportPreview();
    });
    CWaveChildFrame::SetCommandHandler(ID_PATIENT_INFO, [](CWaveChildFrame* frame) {
        CCaseInfoDlg dlg(frame);
        platform::Ui().ExecDialog(dlg);
    });
}
