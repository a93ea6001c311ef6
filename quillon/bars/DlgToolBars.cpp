#include "DlgToolBars.h"

#include <CutBase.h>
#include <IniProfile.h>
#include <KxView.h>
#include <RightPanelManager.h>
#include <PublicData.h>
#include <SharedRecords.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Text.h>
#include <kxplat/View.h>

#include <cstdlib>
#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(CDlgToolBarMain, CDlgToolBarBase)
IMPLEMENT_DYNAMIC(CDlgToolBarRight, CDlgToolBarBase)
IMPLEMENT_DYNAMIC(CDlgToolBarStatus, CDlgToolBarBase)
IMPLEMENT_DYNAMIC(CDlgToolBarPage, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarMain, CDlgToolBarBase)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgToolBarRight, CDlgToolBarBase)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The first display-option word's bits the right bar keeps.
constexpr uint32_t kRightPanelHidden = 0x80;
constexpr uint32_t kKeepRightPanelHidden = 0x20000000;

// The right view's chart commands tried in turn for other page kinds.
constexpr UINT kFirstRightViewCommand = 40029;
constexpr UINT kLastRightViewCommand = 40035;

uint32_t* FirstDisplayOptions()
{
    CPublicData* settings = GetPublicData();
    return settings ? &settings->m_dwOptions : nullptr;
}

CRect ContentRect(CDlgToolBarBase& bar)
{
    CRect client;
    bar.GetClientRect(&client);
    bar.GetEdgeRect(client, 0, kEdgeContent);
    return client;
}

}  // namespace

// ------------------------------------------------------------------ left tool strip

CDlgToolBarMain::CDlgToolBarMain() { m_sizeCurrent = CSize(15, 15); }

int CDlgToolBarMain::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDlgToolBarBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_leftDialog.CreateOn(this))
        m_leftDialog.ShowWindow(SW_SHOW);
    else
        ::MessageBox(m_hWnd, "Error creating Dialog", nullptr, MB_OK);
    return 0;
}

void CDlgToolBarMain::ReleaseChildren()
{
    if (m_leftDialog.m_hWnd)
        m_leftDialog.DestroyWindow();
}

void CDlgToolBarMain::LayoutChildren()
{
    if (!m_leftDialog.m_hWnd)
        return;
    const CRect content = ContentRect(*this);
    m_leftDialog.MoveWindow(content.left + 2, content.top + 100, content.Width(), content.Height() - 100);
    Invalidate();
}

// ------------------------------------------------------------------ right small-chart bar

CDlgToolBarRight::CDlgToolBarRight()
{
    m_sizeCurrent = m_sizeRemembered = CSize(238, 200);
    const std::string file = SizeProfilePath();
    std::vector<std::string> keys;
    ReadProfileSectionNames(kSizeSection, keys, file.c_str());
    for (const std::string& key : keys) {
        const long marketClass = std::strtol(key.c_str(), nullptr, 10);
        if ((marketClass & 0xFFFF) == 0)
            continue;  // not a number, or no class in its low 16 bits
        BarSizeRecord size{};
        if (ReadProfileStruct(kSizeSection, key.c_str(), &size, sizeof(size), file.c_str()) > 0)
            m_sizesByClass[uint16_t(marketClass)] = size;
    }
}

CDlgToolBarRight::~CDlgToolBarRight()
{
    const std::string file = SizeProfilePath();
    for (const auto& [marketClass, size] : m_sizesByClass)
        WriteProfileStruct(kSizeSection, kx::Format("%d", int(marketClass)).c_str(), &size, sizeof(size), file.c_str());
}

std::string CDlgToolBarRight::SizeProfilePath() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

int CDlgToolBarRight::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDlgToolBarBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    const BarServices& services = GetBarServices();
    m_pRightView = services.createRightView ? services.createRightView(this, kRightViewId) : nullptr;
    return m_pRightView ? 0 : -1;
}

BOOL CDlgToolBarRight::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CPublicData* settings = GetPublicData();
    const ColorItem* face = settings ? settings->GetColorItem(0) : nullptr;
    pDC->FillSolidRect(&client, face ? face->GetColor() : RGB(0, 0, 0));
    CRect edge = client;
    GetEdgeRect(edge, 1, kEdgeStrip);
    const ColorItem* colour = settings ? settings->GetColorItem(2) : nullptr;
    pDC->FillSolidRect(&edge, colour ? colour->GetColor() : RGB(128, 128, 128));
    return TRUE;
}

void CDlgToolBarRight::ReleaseChildren()
{
    CWnd* view = std::exchange(m_pRightView, nullptr);
    if (!view)
        return;
    // A view deletes itself when its window goes.
    const bool deletesItself = view->m_hWnd && view->IsKindOf(RUNTIME_CLASS(CView));
    if (view->m_hWnd)
        view->DestroyWindow();
    if (!deletesItself)
        delete view;
}

HCURSOR CDlgToolBarRight::GetEdgeRect(CRect& rect, int thickness, int mode)
{
    if (mode != kEdgeContent)
        return CDlgToolBarBase::GetEdgeRect(rect, thickness, mode);
    // The view leaves the whole edge strip free, so the edge can be taken
    // beside it.
    CRect strip = rect;
    CDlgToolBarBase::GetEdgeRect(strip, kBarEdgeThickness, kEdgeStrip);
    switch (SideFlag()) {
    case kBarLeft: rect.right = strip.left; break;
    case kBarTop: rect.bottom = strip.top; break;
    case kBarRight: rect.left = strip.right; break;
    case kBarBottom: rect.top = strip.bottom; break;
    default: break;
    }
    return HCURSOR();
}

void CDlgToolBarRight::SetDisplayOption0x80(bool set)
{
    if (uint32_t* options = FirstDisplayOptions())
        *options = set ? (*options | kRightPanelHidden) : (*options & ~kRightPanelHidden);
}

void CDlgToolBarRight::ShowBar(int how)
{
    CDlgToolBarBase::ShowBar(how);
    SetDisplayOption0x80(!IsBarOpen());
}

void CDlgToolBarRight::ShowPanel(int mode)
{
    constexpr int kHide = 0, kShow = 1;
    constexpr int kClose = 0, kOpen = 5;
    if (mode == kHide || mode == kShow)
        ShowBar(mode == kShow ? kOpen : kClose);
    else
        LayoutChildren();
}

CKxView* CDlgToolBarRight::RightView() const { return dynamic_cast<CKxView*>(m_pRightView); }

// The right view's panel follows the page kind and the market class: the
// manager picks its tables from those two (an A-share's among them).
void CDlgToolBarRight::SetPanelKind(int pageKind, uint16_t marketType)
{
    CKxView* view = RightView();
    auto* panel = view ? dynamic_cast<IRightPanelManager*>(view->GetRightPanelManager()) : nullptr;
    if (!panel)
        return;
    panel->SetMarketClass(uint16_t(marketType & 0xF000));
    panel->SetPanelType(pageKind);
}

void CDlgToolBarRight::OnPageKindChanged(int show, int pageKind, const void* data)
{
    if (show == 2) {
        uint16_t marketType = 0x1000;
        if (data)
            std::memcpy(&marketType, static_cast<const uint8_t*>(data) + 4, sizeof(marketType));
        SetPanelKind(pageKind, marketType);
        return;
    }
    CDlgToolBarBase::OnPageKindChanged(show, pageKind, data);
    const uint32_t* options = FirstDisplayOptions();
    const bool keepHidden = options && (*options & kKeepRightPanelHidden);
    switch (pageKind) {
    case 3:
    case 4:
    case 15: SetDisplayOption0x80(show || keepHidden); break;
    case 8: SetDisplayOption0x80(keepHidden); break;
    default:
        if (CKxView* view = RightView())
            for (UINT command = kFirstRightViewCommand; command <= kLastRightViewCommand; ++command)
                if (view->ExecuteCommand(command, nullptr, nullptr) == 0)
                    break;
        break;
    }
}

void CDlgToolBarRight::LayoutChildren()
{
    if (m_pRightView && m_pRightView->m_hWnd)
        m_pRightView->MoveWindow(ContentRect(*this));
    if (SizeAcross() <= 1)
        SetDisplayOption0x80(false);
    SetSizeForMarket(0, BarSizeRecord{m_sizeCurrent.cx, m_sizeCurrent.cy});
}

uint16_t CDlgToolBarRight::ClassKeyOf(uint16_t marketType) const
{
    if (!marketType) {
        const BarServices& services = GetBarServices();
        marketType = services.rightViewMarketType && m_pRightView ? services.rightViewMarketType(m_pRightView) : 0;
    }
    return uint16_t(marketType & 0xF000);
}

void CDlgToolBarRight::SetSizeForMarket(uint16_t marketType, const BarSizeRecord& size)
{
    if (const uint16_t key = ClassKeyOf(marketType))
        m_sizesByClass[key] = size;
}

BarSizeRecord CDlgToolBarRight::GetSizeForMarket(uint16_t marketType)
{
    const BarSizeRecord current{m_sizeCurrent.cx, m_sizeCurrent.cy};
    const uint16_t key = ClassKeyOf(marketType);
    if (!key)
        return current;
    return m_sizesByClass.try_emplace(key, current).first->second;
}

void CDlgToolBarRight::OnStockClassChanged(int, uint16_t marketType)
{
    const uint16_t key = ClassKeyOf(marketType);
    if (!key || key == m_nLastClass)
        return;
    m_nLastClass = key;
    const BarSizeRecord size = GetSizeForMarket(key);
    if (size.width == m_sizeCurrent.cx && size.height == m_sizeCurrent.cy)
        return;
    m_sizeRemembered = m_sizeCurrent;
    m_sizeCurrent = CSize(size.width, size.height);
    RelayoutFrame();
}

// ------------------------------------------------------------------ status bar

CDlgToolBarStatus::CDlgToolBarStatus() { m_sizeCurrent = m_sizeRemembered = GetDefaultSize(); }

CSize CDlgToolBarStatus::GetDefaultSize()
{
    // A taller bar for the hypertext status line of the information browser.
    const std::string file = GetSysPath(SysPathSetting) + "FilterMenu.cfg";
    const int extra = GetProfileIntFrom("选项", "是否使用超文本状态条_资讯浏览", 0, file.c_str());
    return CSize(20, 20 + (extra >= 1 ? extra : 0));
}

CWnd* CDlgToolBarStatus::CreateStatusWnd(CWnd** statusSlot)
{
    m_ppStatusSlot = statusSlot;
    m_sizeCurrent.cy = 20;
    const BarServices& services = GetBarServices();
    m_pStatusWnd = services.createStatusWnd ? services.createStatusWnd(this, CRect(0, 0, 93, 17), kStatusWndId)
                                            : nullptr;
    if (m_ppStatusSlot)
        *m_ppStatusSlot = m_pStatusWnd;
    if (m_pStatusWnd)
        LayoutChildren();
    RelayoutFrame();
    return m_pStatusWnd;
}

void CDlgToolBarStatus::ReleaseChildren()
{
    if (m_ppStatusSlot)
        *m_ppStatusSlot = nullptr;
    if (!m_pStatusWnd)
        return;
    if (m_pStatusWnd->m_hWnd)
        m_pStatusWnd->DestroyWindow();
    delete m_pStatusWnd;
    m_pStatusWnd = nullptr;
}

void CDlgToolBarStatus::LayoutChildren()
{
    if (!m_pStatusWnd || !m_pStatusWnd->m_hWnd)
        return;
    CRect content = ContentRect(*this);
    content.InflateRect(0, 3);
    m_pStatusWnd->MoveWindow(&content);
}

// ------------------------------------------------------------------ page tab strip

CDlgToolBarPage::CDlgToolBarPage() { m_sizeCurrent = m_sizeRemembered = CSize(20, 20); }

CWnd* CDlgToolBarPage::CreateTabStrip()
{
    if (!m_pTabStrip && GetBarServices().createCoolTab)
        m_pTabStrip = GetBarServices().createCoolTab(this, 0x80000);
    LayoutChildren();
    return m_pTabStrip.get();
}

void CDlgToolBarPage::LayoutChildren()
{
    if (!m_pTabStrip || !m_pTabStrip->m_hWnd)
        return;
    const CRect content = ContentRect(*this);
    m_pTabStrip->MoveWindow(content.left, content.top - 2, content.Width(), content.Height() + 5);
}
