#include "DlgToolBarNavigate.h"

#include "NavigationResources.h"

#include <BlockLists.h>
#include <PublicData.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageMap.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CNavigationTree, CTreeCtrl)
IMPLEMENT_DYNAMIC(CDlgToolBarNavigate, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CNavigationTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CNavigationTree::OnDoubleClick)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgToolBarNavigate, CDlgToolBarBase)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_USER + 1, &CDlgToolBarNavigate::OnAskSide)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kNavigationTreeStyle = 0x50800023;
constexpr DWORD kOutBarFlags = 508;
constexpr int kTopFolderImage = 29;
constexpr int kNestedFolderImage = 30;
constexpr int kCommandImage = 42;
constexpr int kCommandSelectedImage = 65;
constexpr int kBlockFolderImage = 42;
constexpr DWORD_PTR kMenuFolderData = DWORD_PTR(-1);
constexpr DWORD_PTR kUserBlocksData = 241;
constexpr int kUserBlockKind = 241;
constexpr int kUserBlockFileKind = 242;
constexpr uint16_t kStockTreeMarkets[] = {0x1100, 0x1200, 0x4000, 0x1140};
// The close glyph's area, from the right edge.
constexpr int kGlyphLeftFromRight = 21;
constexpr int kGlyphRightFromRight = 7;
constexpr int kGlyphBottom = 21;
constexpr COLORREF kGripColour = RGB(128, 128, 128);

const char* NavigationFolderCaption(int kind)
{
    switch (kind) {
    case kNavigationFunctionsFolder: return "功能";
    case kNavigationFormulaFolder: return "公式";
    case kNavigationStocksFolder: return "股票";
    case kNavigationFavoritesFolder: return "我的收藏夹";
    case kNavigationInfoFolder: return "资讯";
    default: return "";
    }
}

HTREEITEM InsertNavigationItem(CTreeCtrl& tree, const std::string& text, int image, int selected, DWORD_PTR data,
                               HTREEITEM parent)
{
    const HTREEITEM item = tree.InsertItem(text.c_str(), image, selected, parent);
    tree.SetItemData(item, data);
    return item;
}

}  // namespace

// ---------------------------------------------------------------- CNavigationTree
void CNavigationTree::RunItem(HTREEITEM item)
{
    if (!item)
        return;
    const DWORD_PTR data = GetItemData(item);
    const BarServices& services = GetBarServices();
    if (data >= CDlgToolBarNavigate::kFirstExtraUserBlockCommand &&
        data <= CDlgToolBarNavigate::kLastExtraUserBlockCommand) {
        if (services.openUserBlock)
            services.openUserBlock(GetItemText(item));
        return;
    }
    // Folders carry -1, 0 or the user blocks' kind; everything else is a command.
    if (data == kMenuFolderData || data == 0 || data == kUserBlocksData || ItemHasChildren(item))
        return;
    if (services.pageFrameCommand)
        services.pageFrameCommand(UINT(data));
}

void CNavigationTree::OnDoubleClick(NMHDR*, LRESULT* result)
{
    RunItem(GetSelectedItem());
    *result = 0;
}

// ---------------------------------------------------------------- CDlgToolBarNavigate
CDlgToolBarNavigate::CDlgToolBarNavigate()
{
    RegisterNavigationResources();
    m_sizeCurrent = m_sizeRemembered = CSize(180, 200);
}

CDlgToolBarNavigate::~CDlgToolBarNavigate() = default;

BOOL CDlgToolBarNavigate::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    RegisterNavigationResources();
    return CDlgToolBarBase::Create(pParentWnd, nIDTemplate, nStyle, nID);
}

int CDlgToolBarNavigate::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDlgToolBarBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_toolTip.Create(this)) {
        m_toolTip.AddTool(this, "Zindle");
        m_toolTip.Activate(TRUE);
        m_strTipText = "Zindle";
    }
    if (!m_outBar.Create(WS_CHILD, CRect(0, kTitleHeight, 10, 10), this, kOutBarId, kOutBarFlags))
        return 0;
    if (CPublicData* data = GetPublicData(); data && data->m_pImageList) {
        m_outBar.SetImageList(data->m_pImageList.get(), 2);
        m_outBar.SetImageList(data->m_pImageList.get(), 1);
    }
    m_outBar.SetSmallIconView(TRUE);
    const CRect initial(0, 0, 10, 10);
    m_spare.Create(kNavigationTreeStyle, initial, &m_outBar, kSpareTreeId);
    m_functions.Create(kNavigationTreeStyle, initial, &m_outBar, kFunctionsTreeId);
    m_stocks.Create(kNavigationTreeStyle, initial, &m_outBar, kStocksTreeId);
    for (CTreeCtrl* tree : {&m_spare, &m_functions, &m_stocks})
        if (CPublicData* data = GetPublicData(); data && data->m_pImageList)
            tree->SetImageList(data->m_pImageList.get(), TVSIL_NORMAL);
    ApplyNavigationColours();
    return 0;
}

UINT CDlgToolBarNavigate::UserBlockCommand(size_t index)
{
    const size_t inSeries = kFirstSystemBlockCommand - kFirstUserBlockCommand;
    if (index < inSeries)
        return UINT(kFirstUserBlockCommand + index);
    const size_t extra = index - inSeries;
    return extra <= kLastExtraUserBlockCommand - kFirstExtraUserBlockCommand ? UINT(kFirstExtraUserBlockCommand + extra)
                                                                             : 0;
}

int CDlgToolBarNavigate::AddNavigationFolder(CWnd* window, int kind)
{
    if (!m_outBar.m_hWnd)
        return -1;
    const char* caption = NavigationFolderCaption(kind);
    if (!window)
        return m_outBar.AddFolder(caption, DWORD(kind));
    if (auto* tree = dynamic_cast<CTreeCtrl*>(window)) {
        tree->SetBkColor(GetSysColor(COLOR_WINDOW));
        tree->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    }
    return m_outBar.AddFolderBar(caption, window, DWORD(kind));
}

CWnd* CDlgToolBarNavigate::FindOutBarItemWnd(int kind)
{
    if (!m_outBar.m_hWnd)
        return nullptr;
    for (int i = 0; i < m_outBar.GetFolderCount(); ++i)
        if (m_outBar.GetFolderData(i) == DWORD(kind)) {
            CWnd* child = m_outBar.GetFolderChild(i);
            return child ? child : &m_outBar;
        }
    return nullptr;
}

void CDlgToolBarNavigate::MenuToTree(const CMenu& menu, CTreeCtrl& tree, HTREEITEM parent)
{
    const int count = int(menu.GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        const UINT id = menu.GetMenuItemID(i);
        if (id == 0)
            continue;
        if (id == 0xFFFFFFFFu) {
            const int image = parent == TVI_ROOT ? kTopFolderImage : kNestedFolderImage;
            const HTREEITEM folder = InsertNavigationItem(tree, text, image, image, kMenuFolderData, parent);
            if (HMENU sub = ::GetSubMenu(menu.m_hMenu, i))
                MenuToTree(*CMenu::FromHandle(sub), tree, folder);
            continue;
        }
        InsertNavigationItem(tree, text, kCommandImage, kCommandSelectedImage, id, parent);
    }
}

void CDlgToolBarNavigate::FillFunctionTree(CTreeCtrl& tree)
{
    CMenu menu;
    if (menu.LoadMenu(IDR_NAVIGATION_FUNCTIONS))
        MenuToTree(menu, tree, TVI_ROOT);
    InsertNavigationItem(tree, "交易委托", kCommandImage, kCommandSelectedImage, kTradingCommand, TVI_ROOT);
}

void CDlgToolBarNavigate::FillStockTree()
{
    m_stocks.DeleteAllItems();
    const HTREEITEM classes = InsertNavigationItem(m_stocks, "系统分类", kTopFolderImage, kTopFolderImage, 0, TVI_ROOT);
    if (const auto& append = GetBarServices().appendMarketMenu) {
        CMenu markets;
        markets.CreatePopupMenu();
        for (uint16_t marketType : kStockTreeMarkets)
            append(markets, marketType);
        MenuToTree(markets, m_stocks, classes);
    }
    const HTREEITEM system = InsertNavigationItem(m_stocks, "系统板块", kTopFolderImage, kTopFolderImage, 0, TVI_ROOT);
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, GetBlockDefPath().c_str());
    UINT next = kFirstSystemBlockCommand;
    for (const std::string& section : sections) {
        if (section == kUserBlockSection)
            continue;
        std::vector<std::string> blocks;
        ReadProfileSectionNames(section.c_str(), blocks, GetBlockDefPath().c_str());
        const HTREEITEM folder =
            InsertNavigationItem(m_stocks, section, kNestedFolderImage, kNestedFolderImage, kMenuFolderData, system);
        for (const std::string& block : blocks)
            InsertNavigationItem(m_stocks, block, kCommandImage, kCommandSelectedImage, next++, folder);
    }
    const HTREEITEM own =
        InsertNavigationItem(m_stocks, kUserBlockSection, kTopFolderImage, kTopFolderImage, kUserBlocksData, TVI_ROOT);
    FillBlockTree(m_stocks, kUserBlockKind, own);
}

void CDlgToolBarNavigate::FillBlockTree(CTreeCtrl& tree, int kind, HTREEITEM parent)
{
    while (HTREEITEM child = tree.GetChildItem(parent))
        tree.DeleteItem(child);
    if (kind == kUserBlockKind) {
        std::vector<std::string> names;
        if (CPublicData* data = GetPublicData())
            data->ListBlocks(kUserBlockKind, &names, nullptr, nullptr);
        for (size_t i = 0; i < names.size(); ++i)
            if (const UINT command = UserBlockCommand(i))
                InsertNavigationItem(tree, names[i], kCommandImage, kCommandSelectedImage, command, parent);
        return;
    }
    if (kind != kUserBlockFileKind)
        return;
    const std::string file = GetUserBlockDefPath();
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, file.c_str());
    UINT next = kFirstSystemBlockCommand;
    for (const std::string& section : sections) {
        std::vector<std::string> keys;
        ReadProfileSectionNames(section.c_str(), keys, file.c_str());
        if (keys.empty())
            continue;
        const HTREEITEM folder =
            InsertNavigationItem(tree, section, kBlockFolderImage, kBlockFolderImage, kMenuFolderData, parent);
        for (const std::string& key : keys)
            InsertNavigationItem(tree, key, kCommandImage, kCommandSelectedImage, next++, folder);
    }
}

void CDlgToolBarNavigate::ApplyNavigationColours()
{
    for (CTreeCtrl* tree : {&m_spare, &m_functions, &m_stocks}) {
        if (!tree->m_hWnd)
            continue;
        tree->SetBkColor(GetSysColor(COLOR_WINDOW));
        tree->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    }
    if (CWnd* formulas = FindOutBarItemWnd(kNavigationFormulaFolder); formulas && formulas != &m_outBar)
        if (auto* tree = dynamic_cast<CTreeCtrl*>(formulas)) {
            tree->SetBkColor(GetSysColor(COLOR_WINDOW));
            tree->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        }
}

void CDlgToolBarNavigate::FillFolders(const std::function<void(CWnd* outBar)>& openFormulaTree)
{
    if (!m_outBar.m_hWnd)
        return;
    AddNavigationFolder(&m_functions, kNavigationFunctionsFolder);
    FillFunctionTree(m_functions);
    CWnd* formulas = nullptr;
    if (openFormulaTree) {
        openFormulaTree(&m_outBar);
        for (CWnd* child = m_outBar.GetWindow(GW_CHILD); child && !formulas; child = child->GetNextWindow())
            if (child != &m_functions && child != &m_stocks && child != &m_spare)
                formulas = child;
    }
    AddNavigationFolder(formulas, kNavigationFormulaFolder);
    AddNavigationFolder(&m_stocks, kNavigationStocksFolder);
    FillStockTree();
    LayoutChildren();
}

void CDlgToolBarNavigate::LayoutChildren()
{
    if (!m_outBar.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    m_outBar.SetWindowPos(nullptr, 0, kTitleHeight, client.Width(), std::max<int>(client.Height() - kTitleHeight, 0),
                          SWP_NOZORDER);
    InvalidateRect(CRect(0, 0, client.Width(), kTitleHeight), FALSE);
    if (!m_outBar.IsWindowVisible())
        m_outBar.ShowWindow(SW_SHOW);
}

bool CDlgToolBarNavigate::IsOverCloseGlyph(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    return point.x >= width - kGlyphLeftFromRight && point.x <= width - kGlyphRightFromRight && point.y < kGlyphBottom;
}

void CDlgToolBarNavigate::PaintTitleStrip(CDC& dc, int width)
{
    dc.FillSolidRect(0, 0, width, kTitleHeight, GetSysColor(COLOR_SCROLLBAR));
    for (int row = 3; row <= 6; row += 2)
        for (int x = 4; x < width - 8; x += 2)
            dc.SetPixel(x + (row / 2) % 2, row, kGripColour);
    CBitmap glyph;
    CDC memory;
    if (glyph.LoadBitmap(IDB_NAVIGATION_CLOSE) && memory.CreateCompatibleDC(&dc)) {
        CBitmap* old = memory.SelectObject(&glyph);
        dc.TransparentBlt(width - kGlyphLeftFromRight, 1, kNavigationGlyphSize, kNavigationGlyphSize, &memory, 0, 0,
                          kNavigationGlyphSize, kNavigationGlyphSize, kNavigationGlyphKey);
        memory.SelectObject(old);
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(width - 18, 2, "X", 1);
}

void CDlgToolBarNavigate::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintTitleStrip(dc, client.Width());
}

void CDlgToolBarNavigate::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!IsOverCloseGlyph(point)) {
        CDlgToolBarBase::OnLButtonDown(nFlags, point);
        return;
    }
    if (const auto& show = GetBarServices().showNavigationBar)
        show(!IsWindowVisible());
}

void CDlgToolBarNavigate::SetTipText(const char* text)
{
    if (m_strTipText == text)
        return;
    m_strTipText = text;
    if (m_toolTip.m_hWnd)
        m_toolTip.UpdateTipText(text, this);
}

void CDlgToolBarNavigate::OnMouseMove(UINT nFlags, CPoint point)
{
    CDlgToolBarBase::OnMouseMove(nFlags, point);
    SetTipText(IsOverCloseGlyph(point) ? "关闭" : "Zindle");
}

BOOL CDlgToolBarNavigate::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    // Unlike the other bars, keys typed here stay here.
    return CDialogBarBase::PreTranslateMessage(pMsg);
}

HBRUSH CDlgToolBarNavigate::OnCtlColor(CDC*, CWnd*, UINT)
{
    return GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT CDlgToolBarNavigate::OnAskSide(WPARAM wParam, LPARAM)
{
    return wParam == 2 || wParam == 3 ? 1 : 0;
}
