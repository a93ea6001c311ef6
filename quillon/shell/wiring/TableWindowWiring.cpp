// What the report-table windows and their tab strips ask of the page frames:
// the pages their tab items and buttons open, the links they follow, the
// tab definition dialog, the home page address and the HTML view of web tabs
// and the HTML quote half.
#include "Wiring.h"

#include <ConfiguredLinks.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <KxHtmlView.h>
#include <PageOpening.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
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

// The table window's HTML view: it lives as the window's child and goes
// with it, so it is reached through its handle only.
class TableHtmlPane final : public CTableHtmlPane {
public:
    explicit TableHtmlPane(CKxHtmlView* view) : m_view(view), m_handle(view->GetSafeHwnd()) {}
    ~TableHtmlPane() override
    {
        if (::IsWindow(m_handle))
            m_view->DestroyWindow();  // the view deletes itself
    }
    CWnd* Window() override { return ::IsWindow(m_handle) ? m_view : nullptr; }

private:
    CKxHtmlView* m_view;
    HWND m_handle;
};

// A page named without a folder or scheme is one of the program's HTML pages.
std::string TablePageAddress(const std::string& page)
{
    const bool located = page.find(':') != std::string::npos || page.find('\\') != std::string::npos ||
                         page.find('/') != std::string::npos;
    return page.empty() || located ? page : GetSysPath(SysPathHtml) + page;
}

std::unique_ptr<CTableHtmlPane> GetHtmlView(CWnd* parent, const std::string& page)
{
    auto* view = new CKxHtmlView;
    if (!view->Create(nullptr, "", 0x50000000, CRect(), parent, kTableHtmlViewId))
        return nullptr;  // a failed creation leaves no window and frees itself
    // Embedded: the table window owns it, so it opens its own page, not the home page.
    view->m_pOwner = parent;
    view->m_strStartUrl = TablePageAddress(page);
    view->OnInitialUpdate();
    view->MoveWindow(CRect());
    return std::make_unique<TableHtmlPane>(view);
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
    CTableBaseWnd::s_makeHtmlPane = &GetHtmlView;
    hooks.homePageAddress = [] {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString(kHomePageKey, kHomePageKey, "") : std::string();
    };
}
