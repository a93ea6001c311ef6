// The information windows' ties to the page frame and the main window: the
// browser's keys and tree-bar items, the tree page of downloads and of the
// commentary's "more", the page links' stock chooser, the prompt list and
// the grade wizard's window, and the message centre made hidden at start.
#include "Wiring.h"

#include <FrameSeams.h>
#include <KxChildFrame.h>
#include <MainFrame.h>

#include <BarServices.h>
#include <DlgPrompt.h>
#include <DlgSelectStock.h>
#include <DlgToolBarInfoTree.h>
#include <InfoBrowserServices.h>
#include <InfoModuleMessage.h>
#include <InfoTreeDisp.h>
#include <KxFloatWnd.h>
#include <KxHtmlView.h>
#include <MyMsgPop.h>
#include <StockLookups.h>
#include <VlmPrompList.h>
#include <ZiXunUserGrade.h>

#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <cstring>

namespace {

constexpr int kFavoritesListKind = 5;

void AddTreeItem(const std::string& category, const std::string& name, int kind, const std::string& path)
{
    if (CDlgToolBarInfoTree* bar = MainInformationTreeBar())
        bar->AddInfoItem(category, name, kind, path, true);
}

void RemoveTreeItem(const std::string& name)
{
    if (CDlgToolBarInfoTree* bar = MainInformationTreeBar())
        bar->UpdateInfoNode("", name);
}

// The browser's keys go on to the frame's current cut page, as typed there.
void KeyToCutPage(UINT key, LPARAM lParam)
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    CWnd* cutPage = frame ? frame->GetCurrentCutPage() : nullptr;
    if (!cutPage || !cutPage->m_hWnd)
        return;
    cutPage->SetActiveWindow();
    cutPage->SendMessage(WM_KEYDOWN, key, lParam);
}

void MakeHostViewCurrent(CWnd* hostView)
{
    auto* view = DYNAMIC_DOWNCAST(CView, hostView);
    if (!view)
        return;
    for (CKxChildFrame* frame : AllKxFrames())
        if (frame->IsChild(view) && frame->GetActiveView() != view)
            frame->ActivateView(view, TRUE);
}

// A downloaded column index: its 256-byte entries open in the tree page.
void ShowDownloadedIndex(const std::string& part1, const std::vector<uint8_t>& entries, const std::string& title,
                         const std::string& part2, const std::string& part3, const std::string& part4)
{
    std::vector<const InfoRecord*> records;
    for (size_t at = 0; at + sizeof(InfoRecord) <= entries.size(); at += sizeof(InfoRecord))
        records.push_back(reinterpret_cast<const InfoRecord*>(entries.data() + at));
    if (records.empty())
        return;
    InfoListRequest request;
    request.pathKey = part1;
    request.entries = &records;
    request.title = title;
    request.part2 = part2;
    request.part3 = part3;
    request.part4 = part4;
    ShowInfoTreePage(request);
}

void ShowCommentaryRecords(CWnd*, const InfoMarkRecord* current, const std::vector<InfoMarkRecord>& records,
                           const std::string& title)
{
    InfoListRequest request;
    request.favorites = records.data();
    request.favoriteCount = int32_t(records.size());
    request.itemToSelect = current;
    request.title = title;
    ShowInfoTreePage(request);
}

bool ChooseStock(CWnd* parent, int mode, PageItem& item)
{
    CDlgSelectStock picker(parent);
    picker.m_wMode = uint16_t(mode);
    picker.m_pResultRecord = &item;
    return picker.DoModal() == IDOK;
}

std::string KeyboardWizardInput()
{
    const DragDataRecord& chosen = GetChosenObject();
    return std::string(chosen.text, strnlen(chosen.text, sizeof chosen.text));
}

}  // namespace

void ConnectInformationWindows()
{
    InfoBrowserHooks& browser = GetInfoBrowserHooks();
    browser.addTreeItem = &AddTreeItem;
    browser.removeTreeItem = &RemoveTreeItem;
    browser.keyToCutPage = &KeyToCutPage;
    browser.keyboardWizardInput = &KeyboardWizardInput;
    browser.makeHostViewCurrent = &MakeHostViewCurrent;
    browser.showInfoTreePage = &ShowDownloadedIndex;
    GetCommentaryServices().showTreePage = &ShowCommentaryRecords;
    CurrentHtmlViewSeams().chooseStock = &ChooseStock;

    // The tree bar's hover prompt: the information service's switch and its notice window.
    BarServices& bars = GetBarServices();
    bars.infoPromptsOn = [] { return InfoTreePromptSwitch(); };
    bars.makePromptWindow = [](CWnd* owner, const std::string& text) -> CWnd* { return new CDlgPrompt(owner, text); };

    FrameSeams& frame = CurrentFrameSeams();
    frame.userGradeWindow = &RunningGradeWizardWindow;
    frame.showPromptList = [](LPARAM) { CVlmPrompList().DoModal(); };
}

void RefreshInformationTreeList(const InfoListNotice& notice)
{
    if (notice.kind == kFavoritesListKind && !notice.path.empty())
        AddTreeItem(notice.category, notice.listName, notice.kind, notice.path);
    else
        RemoveTreeItem(notice.listName);
}

void CreateHiddenMessageCenter() { EnsureMsgCenterWindow(); }
