#include "ExtControlBarQuor.h"

#include <kxplat/Frame.h>

IMPLEMENT_DYNCREATE(CExtControlBarQuor, CControlBar)

BEGIN_MESSAGE_MAP(CExtControlBarQuor, CControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kKitBarWindowStyles = 0xFFFF0000u;
constexpr int kStretchedLength = 32767;

}  // namespace

BOOL CExtControlBarQuor::CreateDockingBar(CFrameWnd* frame, const DockingBarDef& def)
{
    m_sizeDockedHorz = def.dockedHorz;
    m_sizeDockedVert = def.dockedVert;
    m_sizeFloating = def.floating;
    const DWORD barStyle = def.style & ~kKitBarWindowStyles;
    const CSize thickness = (barStyle & CBRS_ORIENT_HORZ) ? def.dockedHorz : def.dockedVert;
    if (!CreateBar(nullptr, def.style & kKitBarWindowStyles, barStyle, frame, UINT(-1) & 0xFFFF, thickness))
        return FALSE;
    m_bAutoDelete = TRUE;
    if (def.dockSides && frame) {
        EnableDocking(def.dockSides);
        frame->EnableDocking(def.dockSides);
        // On the side its style names: the trading bar belongs at the foot.
        frame->DockControlBar(this, (barStyle & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM : 0);
    }
    return TRUE;
}

int CExtControlBarQuor::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    return OnCreateBar();
}

void CExtControlBarQuor::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    LayoutChildren();
}

CSize CExtControlBarQuor::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (IsFloating())
        return m_sizeFloating;
    const int along = bStretch ? kStretchedLength : (bHorz ? m_sizeDockedHorz.cx : m_sizeDockedVert.cy);
    return bHorz ? CSize(along, m_sizeDockedHorz.cy) : CSize(m_sizeDockedVert.cx, along);
}

CSize CExtControlBarQuor::CalcDynamicLayout(int, DWORD dwMode)
{
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}
