/*
 * Runs a page made of a large-order grid, a small settings button and a text band above the grid
 * that states the order limits. CreateGrid makes the grid, LayoutGrid places it, and DrawHeader
 * paints the band from the settings the grid holds. OnParentNotify answers the grid's keys and
 * builds data packets on request. OnSettingCommand lets the user edit the limits, then updates
 * grid, data and band in that order.
 */
#include "DefMassData.h"

#include "DlgMassData.h"
#include "GridMassData.h"
#include "GridSettings.h"
#include "GridTableKeys.h"
#include "PanelResources.h"
#include "PanelServices.h"

#include <QuorButton.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>

namespace {

constexpr UINT kMassGridId = 1001;
constexpr DWORD kMassButtonStyle = 0x5000000B;  // child, visible, owner-drawn
constexpr int kBandLeft = 20;
constexpr int kBandHeight = 20;
constexpr int kGridTop = 14;
constexpr int kBandFont = 2014;  // "图元内文本"

// Keys of the grid that the page handles.
bool IsPageKey(int key)
{
    switch (key) {
    case VK_RETURN: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_F1: case VK_F2: case VK_F5:
        return true;
    default:
        return false;
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CDefMassData, CDefRightBase)

BEGIN_MESSAGE_MAP(CDefMassData, CDefRightBase)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(4096, 4352, &CDefMassData::OnSettingCommand)
END_MESSAGE_MAP()

CDefMassData::CDefMassData() { RegisterPanelResources(); }

// Runs while this class is still intact, so the button and grid windows close before the members
// that hold them are destroyed.
CDefMassData::~CDefMassData() { DestroyGrid(); }

// Null when there is no grid or it has another type; callers test for it.
CGridMassData* CDefMassData::MassGrid() const { return dynamic_cast<CGridMassData*>(m_pGrid.get()); }

int CDefMassData::OnCreate(LPCREATESTRUCT create)
{
    if (CDefRightBase::OnCreate(create) == -1)
        return -1;
    auto button = std::make_unique<CQuorButton>();
    if (button->Create("", kMassButtonStyle, CRect(1, 0, 16, 16), this, kSettingButton)) {
        button->SetBitmapIDs(IDB_MASS_SETTING, 0);
        button->m_nBorderStyle = kButtonFlat;
        button->SetTooltipText("大单级别设置");
        m_pButton = std::move(button);
    }
    return 0;
}

void CDefMassData::DestroyGrid()
{
    // The window may already be gone with its parent, and must go before the C++ object is freed.
    if (m_pButton && m_pButton->GetSafeHwnd())
        m_pButton->DestroyWindow();
    m_pButton.reset();
    CDefRightBase::DestroyGrid();
}

CKxGridTable* CDefMassData::CreateGrid()
{
    if (m_pGrid)
        return m_pGrid.get();
    // Held locally until the window exists, so a failure frees it and leaves m_pGrid empty for
    // another try. The empty rectangle is replaced by LayoutGrid.
    auto grid = std::make_unique<CGridMassData>();
    if (!grid->Create(CRect(0, 0, 0, 0), this, kMassGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP))
        return nullptr;
    ApplyHeaderState(*grid, 1, 1, 1, 1);
    m_pGrid = std::move(grid);
    return m_pGrid.get();
}

void CDefMassData::LayoutGrid(const RECT& rect)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect place(rect);
    place.top += kGridTop;
    m_pGrid->MoveWindow(&place, TRUE);
}

std::string CDefMassData::BandText() const
{
    const CGridMassData* grid = MassGrid();
    const int begin = grid ? grid->m_massSettings.begin : 0;
    const int end = grid ? grid->m_massSettings.end : 0;
    // The settings count in hundreds: begin 5 and end 10 read as 500 to below 1000.
    return kx::Format(" >= %i手 < %i手的大单", begin * 100, end * 100);
}

void CDefMassData::DrawHeader(CDC* dc, const RECT& client)
{
    const COLORREF background = gridsettings::Color(gridsettings::kBackground);
    RECT band{client.left + kBandLeft, client.top, client.right, client.top + kBandHeight};
    dc->FillSolidRect(&band, background);
    CFont* font = gridsettings::Font(kBandFont);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255 - GetRValue(background), 255 - GetGValue(background), 255 - GetBValue(background)));
    dc->DrawText(BandText(), &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        dc->SelectObject(old);
}

LRESULT CDefMassData::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    // lParam has a different layout for keys and for requests, so this test must come before any
    // cast.
    if (IsOwnGridKey(wParam, lParam)) {
        auto* record = reinterpret_cast<ParentKeyRecord*>(lParam);
        const int key = record->words[2];
        if (IsPageKey(key)) {
            TableKeyHooks& hooks = GetTableKeyHooks();
            if (CWnd* frame = ActivePageFrame(); frame && hooks.sendKeyToActiveView)
                hooks.sendKeyToActiveView(frame, static_cast<UINT>(key));
            // Reported as handled even when no frame or hook took the key.
            return 1;
        }
        // The arrows page the grid.
        if (key == VK_UP || key == VK_DOWN) {
            // Changed in the sender's own record, after the page-key test: a real Page Up goes to
            // the active view, an arrow moves the grid by a page.
            record->words[2] = key == VK_UP ? VK_PRIOR : VK_NEXT;
            return 0;
        }
        return CDefRightBase::OnParentNotify(wParam, lParam);
    }
    const auto* info = reinterpret_cast<const ParentNotifyInfo*>(lParam);
    CGridMassData* grid = MassGrid();
    if (grid && wParam == kHeaderMassData && info && info->code == kHeaderMassData) {
        int length = 0;
        PacketBuffer packet = grid->BuildDataRequest(&info->stock, info->serial ? *info->serial : 0, &length, false);
        if (info->length)
            *info->length = static_cast<int16_t>(length);
        // release hands the packet to the sender, which now has to free it.
        return reinterpret_cast<LRESULT>(packet.release());
    }
    return CDefRightBase::OnParentNotify(wParam, lParam);
}

void CDefMassData::OnSettingCommand(UINT)
{
    CGridMassData* grid = MassGrid();
    if (!grid)
        return;
    // The dialog works on a copy, so cancelling leaves the grid's limits alone.
    MassSettings copy = grid->m_massSettings;
    CDlgMassSetting dialog(this);
    dialog.m_pSettings = &copy;
    dialog.m_lower = copy.begin;
    dialog.m_upper = copy.end;
    if (dialog.DoModal() != IDOK)
        return;
    grid->SetBand(copy.begin, copy.end);
    grid->RequestData(-1, -1, 2, 0);
    Invalidate();
}
