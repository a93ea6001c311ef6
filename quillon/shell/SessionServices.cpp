#include "SessionServices.h"

#include "FrameSeams.h"
#include "FrameServices.h"
#include "KxChildFrame.h"
#include "MainFrame.h"
#include "PromptWnd.h"

#include <BlockFile.h>
#include <DataInitThread.h>
#include <DlgToolBarInfoTree.h>
#include <DownloadConfig.h>
#include <PublicData.h>
#include <SysPath.h>
#include <WaitProgressDlg.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Text.h>

#include <vector>

namespace {

constexpr uint8_t kFileSyncIndex = 3;
constexpr int kFileSyncConnectionKind = 1;

std::vector<std::string>& CompanyDataSectionList()
{
    static std::vector<std::string> sections;
    return sections;
}

}  // namespace

const std::vector<std::string>& CompanyDataSections() { return CompanyDataSectionList(); }

CWaitProgressDlg*& FileDownloadProgressDialog()
{
    static CWaitProgressDlg* dialog = nullptr;
    return dialog;
}

void DropFileDownloadProgress()
{
    if (CWaitProgressDlg* dialog = FileDownloadProgressDialog(); IsWaitDialogOpen(dialog))
        dialog->DestroyWindow();
}

int StartInitialFileSync(CKxChildFrame* frame, int, int)
{
    ShowPromptText(0, ":正在传输初始化数据...");
    const std::vector<uint8_t> request =
        BuildDownloadRequest(GetSysPath(SysPathSetting) + "clientversion.ini", kFileSyncIndex, false, 0);
    if (!frame || request.empty())
        return 0;
    return frame->SendDataRequest(request.data(), static_cast<int>(request.size()), kFileSyncConnectionKind, 0);
}

int CompleteLoginAnswerJob(LoginAnswerJob* job)
{
    if (!job)
        return 0;
    const std::unique_ptr<LoginAnswerJob> finished(job);
    ShowPromptText(0, "连接成功");
    std::vector<std::string>& sections = CompanyDataSectionList();
    sections.clear();
    GetInfoTreeSections(sections);
    // The login's settings rebuilt the information columns.
    if (CDlgToolBarInfoTree* bar = MainInformationTreeBar())
        bar->ReloadInfoColumns();
    return 1;
}

int ApplyWindowStyle(const std::string& name, int refresh, int kind)
{
    CPublicData* settings = GetPublicData();
    if (!settings)
        return 0;
    std::string colour, font, hotKey;
    settings->LoadStyleTemplates(colour, font, hotKey);
    if (kx::EqualsNoCase(kind ? font : colour, name))
        return 0;
    ApplyStoredTemplates(refresh);
    return 1;
}

void ApplyStoredTemplates(int refresh)
{
    CPublicData* settings = GetPublicData();
    if (!settings)
        return;
    std::string colour, font, hotKey;
    settings->LoadStyleTemplates(colour, font, hotKey);
    if (const auto& apply = CurrentFrameSeams().applySettingsTemplates)
        apply(colour, font);
    if (refresh)
        for (CKxChildFrame* frame : AllKxFrames())
            RefreshAllFrames(frame);
}

int CKxChildFrame::ShowUserGradePrompt(int mode)
{
    if (mode) {
        int suppressed = 0;
        if (ReadProfileInt(kGradePromptSection, kGradePromptKey, suppressed, PromptSettingsFile().c_str()) && suppressed)
            return 0;
    }
    if (const auto& run = CurrentFrameSeams().runUserGradeWizard)
        run();
    return 1;
}
