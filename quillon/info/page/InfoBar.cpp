#include "InfoBar.h"

#include <DrawHelpers.h>
#include <PageFrame.h>
#include <KxIEView.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WinApp.h>

#include "ViewInfo.h"

IMPLEMENT_DYNCREATE(CQuorSplitViewInfo, CKxSplitViewBase)

namespace {

constexpr int32_t kInfoPageKind = 80;
constexpr int32_t kInfoMineSubPage = 101;
constexpr int32_t kCategorySubPage = 96;
constexpr int32_t kInfoMineCommand = 30085;
constexpr int kConfiguredPageType = 3;
constexpr int16_t kInfoBarFont = 2009;
constexpr uint32_t kStockChangeRefresh = 0x10001;
constexpr char kInfoTabSection[] = "InfoTabPage";
constexpr char kCutTitleMark[] = "...";

InfoTabPageDescriptor InfoPageDescriptor(const std::string& title, int32_t subPage, int32_t command)
{
    InfoTabPageDescriptor page;
    page.title = title;
    page.item.value0 = kInfoPageKind;
    page.item.value1 = subPage;
    page.command = command;
    page.viewClass = RUNTIME_CLASS(CViewInfo);
    return page;
}

}  // namespace

BEGIN_MESSAGE_MAP(CInfoSplitTab, CQuorCoolTab)
    ON_COMMAND(kTabSettingButtonId, &CInfoSplitTab::OnConfigure)
END_MESSAGE_MAP()

void CInfoSplitTab::OnConfigure()
{
    CWnd* split = GetParent();
    if (auto* bar = dynamic_cast<CDlgToolBarBase*>(split ? split->GetParent() : nullptr))
        bar->ShowBarMenu();
}

// The view's own strip stands in for the tab manager's plain one, which
// stays hidden while the strip option is off.
CQuorSplitViewInfo::CQuorSplitViewInfo() = default;

CQuorSplitViewInfo::~CQuorSplitViewInfo() = default;

void CQuorSplitViewInfo::EnsureTabStrip()
{
    if (m_pStrip || !GetSafeHwnd())
        return;
    auto strip = std::make_unique<CInfoSplitTab>();
    if (!strip->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, UINT(-1)))
        return;
    if (CPublicData* settings = GetPublicData())
        strip->SetFontItem(settings->GetFontItem(kInfoBarFont));
    m_pStrip = std::move(strip);
}

CViewCutPage* CQuorSplitViewInfo::AddPage(const InfoTabPageDescriptor& page, BOOL select)
{
    if (!page.viewClass || page.title.empty())
        return nullptr;
    auto* view = dynamic_cast<CViewCutPage*>(CreateTabView(page.viewClass, page.title, select));
    if (!view)
        return nullptr;
    EnsureTabStrip();
    if (m_pStrip) {
        const int index = m_pStrip->InsertItem(0, m_pStrip->GetItemCount(), page.title, -1, view);
        if (GetCurrentTabView() == view)
            m_pStrip->SetCurSel(index);
    }
    view->SetPageItem(&page.item);
    view->ShowStockPage(&page.item, true, true, 0, 0, false);
    LayoutTabPages();
    return view;
}

void CQuorSplitViewInfo::OnTabChosen(int index)
{
    auto* tab = dynamic_cast<CViewCutPage*>(GetTabView(index));
    const StockCodeInfo* stock = tab ? tab->GetCurrentStock() : nullptr;
    if (!stock || !GetActiveChildFrame(nullptr))
        return;
    PageItem own = *GetPageItem();
    own.code = stock->code;
    SetPageItem(&own);
    if (auto* info = dynamic_cast<CViewInfo*>(tab)) {
        PageItem source = m_pSourceView ? *m_pSourceView->GetPageItem() : PageItem{};
        info->ChangeStock(stock, BOOL(kStockChangeRefresh), m_pSourceView ? &source : nullptr);
    }
}

void CQuorSplitViewInfo::ShowPageMenu(int, int, UINT) {}

void CQuorSplitViewInfo::LayoutTabPages()
{
    CRect client;
    GetClientRect(&client);
    int top = 0;
    if (m_pStrip && m_pStrip->GetSafeHwnd()) {
        top = std::min(m_pStrip->GetBarSize(), int(client.Height()));
        m_pStrip->MoveWindow(0, 0, client.Width(), top);
    }
    if (CWnd* view = GetCurrentTabView(); view && ::IsWindow(view->GetSafeHwnd()))
        view->MoveWindow(0, top, client.Width(), client.Height() - top);
}

std::string CQuorSplitViewInfo::HoverTitle(const CoolTabItem& tab) const
{
    const size_t cut = tab.Text.find(kCutTitleMark);
    const auto* browser = dynamic_cast<const CKxIEView*>(static_cast<const CWnd*>(tab.Data));
    if (cut == std::string::npos || cut == 0 || !browser)
        return {};
    return browser->GetTitle();
}

int CQuorSplitViewInfo::OnTabNotify(int code, WPARAM item)
{
    if (code == kTabHover) {
        const auto* tab = reinterpret_cast<const CoolTabItem*>(item);
        if (const std::string title = tab ? HoverTitle(*tab) : std::string(); !title.empty()) {
            POINT cursor{};
            GetCursorPos(&cursor);
            ShowTipMessage(cursor.x, cursor.y, "提示", title, 0, 0);
        }
        return 0;
    }
    // A click, and the list button's choice, come as a selection with the
    // tab's index; the strip follows a click with a selected-again notice,
    // which finds the work done.
    if (code != kTabSelected)
        return 0;
    const CoolTabItem* tab = m_pStrip ? m_pStrip->GetItem(int(item)) : nullptr;
    const int chosen = tab ? TabOfView(static_cast<const CWnd*>(tab->Data)) : -1;
    if (chosen < 0)
        return 0;
    ActivateTab(chosen);
    OnTabChosen(chosen);
    return 1;
}

int CQuorSplitViewInfo::TabOfView(const CWnd* view) const
{
    for (int index = 0; index < GetTabCount(); ++index)
        if (view && GetTabView(index) == view)
            return index;
    return -1;
}

LRESULT CQuorSplitViewInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_msgTabActiveChange) {
        const auto* notice = reinterpret_cast<const CoolTabNotice*>(lParam);
        if (notice && m_pStrip && notice->strip == m_pStrip.get())
            return OnTabNotify(notice->Code, wParam);
    }
    return CKxSplitViewBase::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CDialogBarBaseEx, CDlgToolBarBase)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDialogBarBaseEx::OnCommData)
END_MESSAGE_MAP()

CDialogBarBaseEx::CDialogBarBaseEx() = default;

BOOL CDialogBarBaseEx::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    if (!CDlgToolBarBase::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    auto* split = new CQuorSplitViewInfo;
    CRect client;
    GetClientRect(&client);
    if (!split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, kSplitViewId, nullptr)) {
        if (!split->GetSafeHwnd())
            delete split;
        return TRUE;
    }
    m_pSplitView = split;
    CPageFrame* frame = GetActiveChildFrame(nullptr);
    if (auto* source = frame ? dynamic_cast<CKxView*>(frame->GetCurrentCutPage()) : nullptr) {
        split->SetSourceView(source);
        const PageItem code = source->GetCurrentCode();
        split->SetPageItem(&code);
    }
    CViewCutPage* first = split->AddPage(InfoPageDescriptor("信息地雷", kInfoMineSubPage, kInfoMineCommand), TRUE);
    split->AddPage(InfoPageDescriptor("分类资料", kCategorySubPage, -1), FALSE);
    AddProfilePages();
    split->ActivateTab(0);
    if (first)
        first->RequestAll();
    if (CPublicData* settings = GetPublicData())
        if (FontItem* font = settings->GetFontItem(kInfoBarFont); font && font->m_font)
            SetFont(font->m_font.get());
    LayoutChildren();
    return TRUE;
}

// Each "title;3;address" of the profile section is a browser page.
void CDialogBarBaseEx::AddProfilePages()
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszProfileName)
        return;
    std::vector<std::string> keys;
    ReadProfileSectionNames(kInfoTabSection, keys, app->m_pszProfileName);
    for (const std::string& key : keys) {
        std::vector<std::string> fields;
        SplitString(app->GetProfileString(kInfoTabSection, key.c_str(), ""), ";", fields);
        if (fields.size() < 2 || atoi(fields[1].c_str()) != kConfiguredPageType)
            continue;
        InfoTabPageDescriptor page = InfoPageDescriptor(fields[0], kInfoBrowserSubPage, -1);
        page.url = fields.size() > 2 ? fields[2] : std::string();
        if (auto* info = dynamic_cast<CViewInfo*>(m_pSplitView->AddPage(page, FALSE))) {
            info->SetAddressBar(0);
            info->SetUrlTemplate(page.url);
        }
    }
}

void CDialogBarBaseEx::LayoutChildren()
{
    if (!m_pSplitView || !m_pSplitView->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    m_pSplitView->MoveWindow(client);
}

void CDialogBarBaseEx::ReleaseChildren()
{
    CQuorSplitViewInfo* split = std::exchange(m_pSplitView, nullptr);
    if (split && split->GetSafeHwnd())
        split->DestroyWindow();  // the view deletes itself
}

void CDialogBarBaseEx::DrawBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(192, 192, 192));
    if (client.Height() > 1)
        pDC->Draw3dRect(&client, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
}

LRESULT CDialogBarBaseEx::OnCommData(WPARAM wParam, LPARAM lParam)
{
    return m_pSplitView && m_pSplitView->GetSafeHwnd() ? m_pSplitView->SendMessage(g_msgQuorCommData, wParam, lParam) : 0;
}
