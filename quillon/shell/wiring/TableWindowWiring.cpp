// What the report-table windows and their tab strips ask of the page frames:
// the pages their tab items and buttons open, the links they follow, the
// tab definition dialog and the home page address.
#include "Wiring.h"

#include <ConfiguredLinks.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <PageOpening.h>
#include <TableWindowHooks.h>
#include <VlmTabManageSet.h>

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>

#include <kxplat/HtmlView.h>
#include <kxplat/Menu.h>
#include <kxplat/WinApp.h>

namespace {

// The page frame's code for a link record whose command is the link's kind.
constexpr WPARAM kDragDataLink = 4115;
constexpr char kHomePageKey[] = "首页超文本";

CKxChildFrame* PageFrameOf(CWnd* frame) { return dynamic_cast<CKxChildFrame*>(frame); }

bool NavigateHtmlView(CWnd* frame, const std::string& path)
{
    CKxChildFrame* page = PageFrameOf(frame);
    auto* view = page ? dynamic_cast<CHtmlView*>(page->GetActiveView()) : nullptr;
    if (!view)
        return false;
    view->Navigate(path.c_str());
    return true;
}

void OpenLink(CWnd* frame, int linkType, const std::string& text)
{
    if (!frame)
        return;
    DragDataRecord record;
    record.command = linkType;
    record.SetText(text);
    frame->SendMessage(g_msgCompileDragData, kDragDataLink, reinterpret_cast<LPARAM>(&record));
}

void ShowInformationAddress(CWnd* frame, const std::string& address)
{
    const auto& openUrl = CurrentPageViewSeams().openUrl;
    if (CWnd* view = PageFirstView(PageFrameOf(frame)); view && openUrl)
        openUrl(view, address, true);
}

// The trading entries are the user's own settings.
void OpenTradingLink(CWnd* frame, const std::string& section, const std::string& value)
{
    if (CKxChildFrame* page = PageFrameOf(frame))
        OpenConfiguredLink(page, value, std::string(), section, LinkSource::UserSettings);
}

INT_PTR RunTabManager(std::vector<std::string>& lines, bool listMode, const std::string& styleName)
{
    CVlmTabManageSet dialog(AfxGetMainWnd());
    dialog.m_nMode = listMode ? CVlmTabManageSet::kListMode : CVlmTabManageSet::kMarketMode;
    dialog.m_tabList = lines;
    dialog.m_strMarketName = styleName;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK && listMode)
        lines = dialog.m_tabList;
    return result;
}

}  // namespace

void ConnectTableWindows()
{
    TableWindowHooks& hooks = GetTableWindowHooks();
    hooks.trackMenu = [](CMenu& menu, UINT flags, int x, int y, CWnd* owner) {
        return UINT(menu.TrackPopupMenu(flags | TPM_RETURNCMD, x, y, owner));
    };
    hooks.openPageByType = [](int pageType) -> CWnd* { return shellpages::OpenPageByType(pageType, TRUE); };
    hooks.navigateHtmlView = &NavigateHtmlView;
    hooks.openLink = &OpenLink;
    hooks.showInformationAddress = &ShowInformationAddress;
    hooks.openConfiguredLink = &OpenTradingLink;
    hooks.newPage = [] { shellpages::NewPage(nullptr); };
    hooks.runTabManager = &RunTabManager;
    hooks.homePageAddress = [] {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString(kHomePageKey, kHomePageKey, "") : std::string();
    };
}
