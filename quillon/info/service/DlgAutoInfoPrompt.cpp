#include "DlgAutoInfoPrompt.h"

#include "ReportResources.h"

#include <ExchangeRecords.h>
#include <InfoBrowserServices.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>

namespace autoinfoprompt {

constexpr WPARAM kDragDataPage = 4105;

CQuorBaseDialog*& Slot()
{
    static CQuorBaseDialog* prompt = nullptr;
    return prompt;
}

}  // namespace autoinfoprompt

BEGIN_MESSAGE_MAP(CDlgAutoInfoPrompt, CQuorBaseDialog)
    ON_CONTROL(STN_CLICKED, IDC_PROMPT_TEXT, &CDlgAutoInfoPrompt::OnPromptClicked)
END_MESSAGE_MAP()

CDlgAutoInfoPrompt::CDlgAutoInfoPrompt(CWnd* parent) : CQuorBaseDialog(IDD_AUTO_INFO_PROMPT, parent)
{
    RegisterReportResources();
}

void CDlgAutoInfoPrompt::ShowPrompt(const std::string& text, const std::string& filePath, CWnd* /*window*/)
{
    m_text = text;
    m_filePath = filePath;
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_PROMPT_TEXT, m_text.c_str());
    ShowWindow(SW_SHOWNOACTIVATE);
}

void CDlgAutoInfoPrompt::OpenStoredFile()
{
    const auto& activeFrame = GetInfoBrowserHooks().activePageFrame;
    CWnd* frame = activeFrame ? activeFrame() : nullptr;
    if (!frame || m_filePath.empty())
        return;
    DragDataRecord record;
    record.command = 0;
    record.SetText(m_filePath);
    frame->SendMessage(g_msgCompileDragData, autoinfoprompt::kDragDataPage, reinterpret_cast<LPARAM>(&record));
}

void CDlgAutoInfoPrompt::OnPromptClicked() { OpenStoredFile(); }

CDlgAutoInfoPrompt* ShowAutoInfoPrompt(CWnd* parent, int create)
{
    CQuorBaseDialog*& slot = autoinfoprompt::Slot();
    if (create) {
        if (slot && slot->GetSafeHwnd())
            slot->DestroyWindow();  // self-deleting: clears the slot
        delete slot;                // one whose window never came
        slot = nullptr;
        auto* prompt = new CDlgAutoInfoPrompt(parent);
        slot = prompt;
        prompt->m_ppOwnerRef = &slot;
        if (!prompt->Create(IDD_AUTO_INFO_PROMPT, parent)) {
            slot = nullptr;
            delete prompt;
            return nullptr;
        }
    }
    return static_cast<CDlgAutoInfoPrompt*>(slot);
}
