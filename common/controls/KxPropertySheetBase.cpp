#include "KxPropertySheetBase.h"

#include <memory>

#include "FontFactory.h"
#include "KxDataTip.h"
#include "QuorBaseDialog.h"
#include "SkinBitmap.h"
#include "SkinCaption.h"
#include "SysPath.h"
#include "WriteReadStandardConfig.h"
#include "kxplat/WinApp.h"
#include "kxplat/WindowDc.h"

IMPLEMENT_DYNAMIC(CKxPropertySheetBase, CPropertySheet)

BEGIN_MESSAGE_MAP(CKxPropertySheetBase, CPropertySheet)
    ON_WM_CREATE()
    ON_MESSAGE(WM_NCCALCSIZE, &CKxPropertySheetBase::OnNcCalcSizeMessage)
    ON_WM_SIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace sheetbase {

constexpr COLORREF kCaptionTextColour = 0x07AAFF;
constexpr int kPictureTop = 5;
// The help strip: from 74 to 58 px left of the window's right edge.
constexpr int kHelpStripFar = 74;
constexpr int kHelpStripNear = 58;

// A caption picture: its distance from the caption's right end, its hot
// state and which flag shows it (none: always).
struct SheetPicture {
    int fromRight;
    int hotState;
    const char* normal;
    const char* hot;
    BOOL CKxPropertySheetBase::*shownBy;
};

const SheetPicture kPictures[] = {
    {32, kCaptionCloseHot, "关闭.bmp", "关闭2.bmp", nullptr},
    {64, kCaptionMaximizeHot, "最大.bmp", "最大2.bmp", &CKxPropertySheetBase::m_bMaximizeBox},
    {96, kCaptionMinimizeHot, "最小.bmp", "最小2.bmp", &CKxPropertySheetBase::m_bMinimizeBox},
};

// The areas the hit test knows, relative to the caption's corner (r, t).
struct HitArea {
    int left, right;  // from r
    int hotState;
    BOOL CKxPropertySheetBase::*shownBy;
};

const HitArea kAreas[] = {
    {-32, -16, kCaptionCloseHot, nullptr},
    {-96, -48, kCaptionMinimizeHot, &CKxPropertySheetBase::m_bMinimizeBox},
    {-64, -32, kCaptionMaximizeHot, &CKxPropertySheetBase::m_bMaximizeBox},
};

CRect AreaRect(const HitArea& area, CPoint corner)
{
    return CRect(corner.x + area.left, corner.y + 5, corner.x + area.right, corner.y + 21);
}

}  // namespace sheetbase

CKxPropertySheetBase::CKxPropertySheetBase() = default;

CKxPropertySheetBase::CKxPropertySheetBase(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

CKxPropertySheetBase::~CKxPropertySheetBase() { m_buttonMap.UnsubclassAll(m_hWnd); }

int CKxPropertySheetBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nCaptionHeight = 60;
    m_nBorderLeft = m_nBorderBottom = m_nBorderRight = 0;
    TakeSkinStyle(*this, WS_CAPTION, m_bMinimizeBox, m_bMaximizeBox, m_bCaption);
    return 0;
}

LRESULT CKxPropertySheetBase::OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam && m_bCaption && lParam) {
        SkinFrameDeltas deltas;
        AdjustSkinFrame({m_nCaptionHeight, m_nBorderLeft, m_nBorderBottom, m_nBorderRight},
                        reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0], deltas);
        m_nLeftDelta = deltas.left;
        m_nTopDelta = deltas.top;
        m_nRightDelta = deltas.right;
        m_nBottomDelta = deltas.bottom;
    }
    return Default();
}

void CKxPropertySheetBase::OnSize(UINT, int, int)
{
    Default();
    SetWindowRectRegion(this);
}

BOOL CKxPropertySheetBase::OnInitDialog()
{
    m_buttonMap.SubclassChildButtons(m_hWnd);
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    const BOOL result = CPropertySheet::OnInitDialog();
    // The skinned caption is taller than the one the sheet was sized for:
    // grow the window until the OK and Cancel buttons show whole.
    constexpr int kButtonMargin = 7;
    CRect client, button;
    GetClientRect(&client);
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->GetWindowRect(&button);
        ScreenToClient(&button);
        if (const int missing = button.bottom + kButtonMargin - client.bottom; missing > 0) {
            CRect window;
            GetWindowRect(&window);
            SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + missing, SWP_NOMOVE | SWP_NOZORDER);
        }
    }
    return result;
}

void CKxPropertySheetBase::OnDestroy()
{
    m_buttonMap.UnsubclassAll(m_hWnd);
    CPropertySheet::OnDestroy();
}

// ------------------------------------------------------------------ the caption

CPoint CKxPropertySheetBase::CaptionCorner() const
{
    CRect client;
    GetClientRect(&client);
    return CPoint(client.right - m_nRightDelta, client.top - m_nTopDelta);
}

void CKxPropertySheetBase::OnNcPaint()
{
    Default();
    DrawCaption(kCaptionNormal);
}

void CKxPropertySheetBase::DrawCaption(int nState)
{
    if (!m_hWnd)
        return;
    CWindowDC dc(this);
    CRect client, window;
    GetSkinFrameRects(*this, client, window);
    dc.ExcludeClipRect(&client);
    dc.IntersectClipRect(&window);
    DrawFaceBitmap(&dc, 0, 0, window.right, window.bottom, "toolbar_back.bmp", kCaptionFace);
    // The corner in window coordinates.
    const CPoint corner = CaptionCorner() + client.TopLeft();
    for (const auto& p : sheetbase::kPictures) {
        if (p.shownBy && !(this->*p.shownBy))
            continue;
        const bool hot = nState == p.hotState;
        DrawFaceBitmap(&dc, corner.x - p.fromRight, corner.y + sheetbase::kPictureTop, kCaptionButtonWidth,
                       kCaptionButtonHeight, hot ? p.hot : p.normal, kCaptionFace);
    }
    std::string text;
    GetWindowText(text);
    std::unique_ptr<CFont> font(CreateFontByName("微软雅黑", 14, 0));
    CFont* oldFont = font ? dc.SelectObject(font.get()) : nullptr;
    dc.SetTextColor(sheetbase::kCaptionTextColour);
    dc.SetBkMode(TRANSPARENT);
    CRect textRect(7, 8, corner.x, 8 + 14);
    dc.DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER);
    if (font)
        dc.SelectObject(oldFont);
}

LRESULT CKxPropertySheetBase::OnNcHitTest(CPoint point)
{
    ScreenToClient(&point);
    const CPoint corner = CaptionCorner();
    for (const auto& area : sheetbase::kAreas) {
        if ((area.shownBy && !(this->*area.shownBy)) || !sheetbase::AreaRect(area, corner).PtInRect(point))
            continue;
        DrawCaption(kCaptionButtonsAgain);
        DrawCaption(area.hotState);
        return HTCAPTION;
    }
    CRect client;
    GetClientRect(&client);
    const CRect strip(client.left + m_nLeftDelta, corner.y, corner.x, 0);
    DrawCaption(kCaptionButtonsAgain);
    if (m_bCaption && strip.PtInRect(point))
        return HTCAPTION;
    return Default();
}

void CKxPropertySheetBase::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if ((GetExStyle() & WS_EX_CONTEXTHELP) && nHitTest != UINT(HTHELP)) {
        CRect window;
        GetWindowRect(&window);
        const CRect help(window.right - sheetbase::kHelpStripFar, window.top, window.right - sheetbase::kHelpStripNear,
                         window.bottom);
        if (help.PtInRect(point))
            nHitTest = HTHELP;
    }
    CPoint client = point;
    ScreenToClient(&client);
    if (sheetbase::AreaRect(sheetbase::kAreas[0], CaptionCorner()).PtInRect(client))
        PostMessage(WM_CLOSE);
    if (nHitTest != UINT(HTHELP)) {
        Default();
        return;
    }
    const std::string key = GetHelpKey();
    if (key.empty())
        return;
    const std::string text = GetHelpTipText(GetSysPath(SysPathSetting) + "HelpID.cfg", key);
    ShowDataTip(point.x, point.y, key, text, kTipAtOnce, AfxGetMainWnd(), FALSE);
}

std::string CKxPropertySheetBase::GetHelpKey() const
{
    std::string caption;
    GetWindowText(caption);
    if (caption.empty())
        return {};
    const CPropertyPage* page = GetActivePage();
    if (!page || !page->m_hWnd)
        return "[" + caption + "]";
    std::string title;
    page->GetWindowText(title);
    return "[" + caption + "-" + title + "]";
}
