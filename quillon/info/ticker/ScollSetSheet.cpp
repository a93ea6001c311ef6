/*
 * Edits the ticker's colours, font, speed and click mode directly in the record that
 * GetDynNewsSetting returns. OnInitDialog fills the slider, font caption and radio buttons from
 * it, and the handlers write each choice back; those for colour, font and speed also call
 * ResetDynNewsTimers. TickerSpeedPosition and TickerIntervalOfPosition translate between slider
 * and interval, and CScollSetSheet only wraps the page.
 */
#include "ScollSetSheet.h"

#include "DynNewsSetting.h"
#include "DynNewsWnd.h"
#include "TickerResources.h"

#include <kxplat/ColorDialog.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/FontDialog.h>
#include <kxplat/Text.h>

#include <cstdlib>

namespace {

constexpr int kSpeedMax = 100;
constexpr int32_t kIntervalShownForStopped = 51;

// Ties a control id to its colour field, so painting in OnCtlColor and picking in OnLButtonDown
// work from one table.
struct SwatchBinding {
    int id;
    COLORREF DynNewsSetting::*colour;
};
// Tested in this order under the pointer.
constexpr SwatchBinding kSwatches[] = {
    {1004, &DynNewsSetting::backColor},
    {1010, &DynNewsSetting::textColor},
    {1014, &DynNewsSetting::windowBackColor},
};

const SwatchBinding* SwatchOfId(int id)
{
    for (const SwatchBinding& swatch : kSwatches)
        if (swatch.id == id)
            return &swatch;
    return nullptr;
}

}  // namespace

int TickerSpeedPosition(int32_t interval)
{
    // Higher positions mean shorter intervals: 30 gives 101 - 30 = 71. A stopped ticker counts as
    // 51 and gives 50, so a track ending there stores 51, not 0.
    return kSpeedMax + 1 - (interval == 0 ? kIntervalShownForStopped : interval);
}

// Position 0 is caught first, or it would become 101; position 1 gives 100 and position 100 gives
// 1.
int32_t TickerIntervalOfPosition(int position) { return position == 0 ? 0 : kSpeedMax + 1 - position; }

// ------------------------------------------------------------------ page

IMPLEMENT_DYNCREATE(CSetProperty, CQuorPropertyPage)

BEGIN_MESSAGE_MAP(CSetProperty, CQuorPropertyPage)
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_COMMAND(1008, &CSetProperty::OnFontButton)
    ON_COMMAND(1011, &CSetProperty::OnSingleClick)
    ON_COMMAND(1012, &CSetProperty::OnDoubleClick)
END_MESSAGE_MAP()

CSetProperty::CSetProperty() : CQuorPropertyPage(133, 0) { RegisterTickerResources(); }

CSetProperty::~CSetProperty() = default;

void CSetProperty::DoDataExchange(CDataExchange* pDX)
{
    CQuorPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1014, m_windowSwatch);
    DDX_Control(pDX, 1009, m_speed);
    DDX_Control(pDX, 1004, m_backSwatch);
    DDX_Control(pDX, 1010, m_textSwatch);
}

BOOL CSetProperty::OnInitDialog()
{
    CQuorPropertyPage::OnInitDialog();
    const DynNewsSetting& setting = GetDynNewsSetting();
    // The base call above has attached m_speed through DoDataExchange. The range precedes the
    // position because a slider clamps positions to the range in force.
    m_speed.SetRange(0, kSpeedMax);
    m_speed.SetPos(TickerSpeedPosition(setting.interval));
    ShowFontCaption(setting.font);
    CheckRadioButton(1011, 1012, setting.singleClickOpens ? 1011 : 1012);
    return TRUE;
}

void CSetProperty::ShowFontCaption(const LOGFONT& font)
{
    SetDlgItemText(1008, kx::Format("%s,%i", font.lfFaceName, std::abs(font.lfHeight)).c_str());
}

HBRUSH CSetProperty::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const SwatchBinding* swatch = pWnd ? SwatchOfId(pWnd->GetDlgCtrlID()) : nullptr;
    if (!swatch)
        return CQuorPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    // Only the colour shows: text, background and face alike.
    const COLORREF colour = GetDynNewsSetting().*(swatch->colour);
    pDC->SetTextColor(colour);
    pDC->SetBkColor(colour);
    CRect client;
    pWnd->GetClientRect(&client);
    pDC->FillSolidRect(&client, colour);
    // The control paints with the returned brush after this handler ends, so it lives in a member;
    // a local one would already be deleted. The old brush must go before the member can hold a new
    // one.
    m_swatchBrush.DeleteObject();
    m_swatchBrush.CreateSolidBrush(colour);
    return HBRUSH(m_swatchBrush.GetSafeHandle());
}

void CSetProperty::OnLButtonDown(UINT nFlags, CPoint point)
{
    // GetWindowRect reports screen coordinates, so the client point is converted before the
    // comparison.
    CPoint screen = point;
    ClientToScreen(&screen);
    for (const SwatchBinding& swatch : kSwatches) {
        CWnd* control = GetDlgItem(swatch.id);
        CRect rect;
        if (!control)
            continue;
        control->GetWindowRect(&rect);
        if (!rect.PtInRect(screen))
            continue;
        // A reference into the shared record: it seeds the dialog and is overwritten only on OK.
        COLORREF& colour = GetDynNewsSetting().*(swatch.colour);
        CColorDialog dialog(colour, CC_RGBINIT, this);
        if (dialog.DoModal() == IDOK) {
            colour = dialog.GetColor();
            control->Invalidate();
        }
        ResetDynNewsTimers(true);
        return;
    }
    CQuorPropertyPage::OnLButtonDown(nFlags, point);
}

void CSetProperty::OnFontButton()
{
    DynNewsSetting& setting = GetDynNewsSetting();
    LOGFONT font = setting.font;
    // The font in use, when there is one, takes precedence over the stored one as the dialog's
    // starting choice.
    if (CFont* current = GetDynNewsFont())
        current->GetLogFont(&font);
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&font);
    if (SetDynNewsFont(font)) {
        setting.font = font;
        ResetDynNewsTimers(true);
    }
    ShowFontCaption(font);
}

void CSetProperty::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    // Acting only at the end of a track spares the timers a reset for every position passed while
    // dragging.
    if (nSBCode != TB_ENDTRACK)
        return;
    const int32_t interval = TickerIntervalOfPosition(m_speed.GetPos());
    GetDynNewsSetting().interval = interval;
    ResetDynNewsTimers(interval != 0);
}

void CSetProperty::OnSingleClick() { GetDynNewsSetting().singleClickOpens = 1; }

void CSetProperty::OnDoubleClick() { GetDynNewsSetting().singleClickOpens = 0; }

// ------------------------------------------------------------------ sheet

IMPLEMENT_DYNAMIC(CScollSetSheet, CKxPropertySheetBase)

CScollSetSheet::CScollSetSheet(const char* caption, CWnd* parent) : CKxPropertySheetBase(caption, parent)
{
    // The page is a member, so it is already constructed here and lives as long as the sheet that
    // refers to it.
    AddPage(&m_page);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CScollSetSheet::~CScollSetSheet() = default;
