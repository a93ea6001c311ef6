/*
 * Moves a set of K-line panes through their history together. Buttons, the timer and the jump to a
 * date all end in one signed step that is sent to each pane, after which the position text and
 * slider are redrawn from the first pane. The panes enter replay when the dialog opens and leave
 * it on cancel. Playing ties together the timer, the first toolbar button and the speed edit,
 * which TogglePlay switches as one.
 */
#include "ReplayDlg.h"

#include "KLinePanes.h"

#include <DrawTechKLine.h>
#include <KxView.h>

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Frame.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CReplayDlg, CQuorBaseDialog)

namespace {

enum : UINT {
    IDD_REPLAY = 120,
    IDR_REPLAY_TOOLBAR = 125,
    IDB_REPLAY_GO = 10284,
    IDC_REPLAY_POSITION = 1007,
    IDC_REPLAY_SPEED = 1008,
    IDC_REPLAY_SLIDER = 1009,
    IDC_REPLAY_DATE = 1011,
    IDC_REPLAY_TIME = 1012,
    IDC_REPLAY_GO = 1013,
};
constexpr int kReplayImageWidth = 18;
constexpr int kReplayImageHeight = 11;
// The pause picture's index in the button strip. The toolbar has no pause button of its own; the
// play button borrows this picture while playing.
constexpr int kPauseImage = 7;

// Forwards the replay interface to a K-line pane held by reference, so the pane must outlive this
// object.
class KLineReplayPane : public IReplayPane {
public:
    explicit KLineReplayPane(CDrawTechKLine& pane) : m_pane(pane) {}
    void BeginReplay() override { m_pane.BeginReplay(); }
    void EndReplay() override { m_pane.EndReplay(); }
    void StepReplay(int delta) override { m_pane.StepReplay(delta); }
    int GetReplayPosition() const override { return m_pane.GetReplaySteps(); }
    int GetReplayCount() const override { return m_pane.GetReplayEnd(); }
    int FindReplayPosition(const SYSTEMTIME& time) const override { return m_pane.FindIndexByTime(time); }

private:
    CDrawTechKLine& m_pane;
};

// The pictures of the player's buttons: play, back, fast back, fast
// forward, forward, to start, to end, pause.
void DrawReplayButtons(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    CBrush ink(RGB(0, 0, 128));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 128));
    CBrush* oldBrush = dc.SelectObject(&ink);
    CPen* oldPen = dc.SelectObject(&pen);
    const int h = kReplayImageHeight;
    // x is the left edge whichever way the triangle points. With a height of 11 it is 5 wide:
    // pointing right the tip is at x + 5, pointing left it is at x.
    const auto triangle = [&](int x, bool right) {
        const POINT points[3] = {{x, 0}, {x, h - 1}, {x + (right ? h / 2 : -h / 2), h / 2}};
        const POINT flipped[3] = {{x + h / 2, 0}, {x + h / 2, h - 1}, {x, h / 2}};
        dc.Polygon(right ? points : flipped, 3);
    };
    const auto bar = [&](int x) { dc.FillSolidRect(x, 0, 2, h, RGB(0, 0, 128)); };
    // Pictures are 18 wide and drawing starts 5 in, so cell(3) is 3 * 18 + 5 = 59.
    const auto cell = [](int index) { return index * kReplayImageWidth + 5; };
    triangle(cell(0) + 2, true);
    triangle(cell(1) + 2, false);
    triangle(cell(2), false);
    triangle(cell(2) + 4, false);
    triangle(cell(3), true);
    triangle(cell(3) + 4, true);
    triangle(cell(4) + 2, true);
    bar(cell(5));
    triangle(cell(5) + 2, false);
    triangle(cell(5) + 6, false);
    triangle(cell(6), true);
    triangle(cell(6) + 4, true);
    bar(cell(6) + 8);
    bar(cell(7) + 1);
    bar(cell(7) + 5);
    // The old objects go back before the local brush and pen are destroyed, as GDI objects must
    // not be deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void DrawReplayGoButton(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    CBrush ink(RGB(0, 128, 0));
    CBrush* old = dc.SelectObject(&ink);
    const POINT arrow[3] = {{4, 2}, {4, height - 3}, {width - 4, height / 2}};
    dc.Polygon(arrow, 3);
    dc.SelectObject(old);
}

const KxResourceTable& ReplayTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        KxDialogResource dialog;
        dialog.id = IDD_REPLAY;
        dialog.caption = "历史播放器：";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 204;
        dialog.cy = 92;
        dialog.items = {
            {"Static", IDC_REPLAY_POSITION, "0/0", 130, 4, 62, 10, child | SS_RIGHT, 0},
            {"msctls_trackbar32", IDC_REPLAY_SLIDER, "", 6, 20, 188, 14, child | WS_DISABLED, 0},
            {"Static", 0xFFFF, "每分钟", 8, 42, 26, 10, child | SS_LEFT, 0},
            {"Edit", IDC_REPLAY_SPEED, "", 36, 40, 30, 13, child | WS_BORDER | WS_TABSTOP | ES_NUMBER, 0},
            {"Static", 0xFFFF, "格", 70, 42, 10, 10, child | SS_LEFT, 0},
            {"Static", 0xFFFF, "日期:", 8, 60, 22, 10, child | SS_LEFT, 0},
            {"SysDateTimePick32", IDC_REPLAY_DATE, "", 32, 58, 66, 13, child | WS_TABSTOP, 0},
            {"Static", 0xFFFF, "时间:", 102, 60, 22, 10, child | SS_LEFT, 0},
            {"SysDateTimePick32", IDC_REPLAY_TIME, "", 124, 58, 48, 13, child | WS_TABSTOP | DTS_TIMEFORMAT, 0},
            {"Button", IDC_REPLAY_GO, "转到", 176, 57, 20, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
            {"Button", IDCANCEL, "关闭", 144, 75, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
        };
        KxToolBarResource toolBar;
        toolBar.id = IDR_REPLAY_TOOLBAR;
        toolBar.imageWidth = kReplayImageWidth;
        toolBar.imageHeight = kReplayImageHeight;
        // Follows the order in which DrawReplayButtons paints the strip; kPause comes last, at 7,
        // to agree with kPauseImage.
        toolBar.items = {CReplayDlg::kPlay, CReplayDlg::kBack,  CReplayDlg::kFastBack, CReplayDlg::kFastForward,
                         CReplayDlg::kForward, CReplayDlg::kToStart, CReplayDlg::kToEnd, CReplayDlg::kPause};
        KxPictureResource buttons;
        buttons.id = IDR_REPLAY_TOOLBAR;
        buttons.draw = &DrawReplayButtons;
        buttons.width = kReplayImageWidth * 8;
        buttons.height = kReplayImageHeight;
        KxPictureResource go;
        go.id = IDB_REPLAY_GO;
        go.draw = &DrawReplayGoButton;
        go.width = 14;
        go.height = 11;
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        t.toolBars = {toolBar};
        t.bitmaps = {buttons, go};
        return t;
    }();
    return table;
}

// No page gives an empty list, and the dialog then opens with nothing to step.
std::vector<CDrawTechKLine*> PanesOfPage(CKxView* page) { return page ? CollectKLinePanes(*page) : std::vector<CDrawTechKLine*>(); }

}  // namespace

BEGIN_MESSAGE_MAP(CReplayDlg, CQuorBaseDialog)
ON_COMMAND_RANGE(kPlay, kPause, &CReplayDlg::OnToolCommand)
ON_COMMAND(IDC_REPLAY_GO, &CReplayDlg::OnGoTo)
END_MESSAGE_MAP()

CReplayDlg::CReplayDlg(CKxView* page, CWnd* pParent) : CReplayDlg(std::vector<IReplayPane*>(), page, pParent)
{
    // The delegated constructor has already run with an empty list. m_ownPanes owns the adapters
    // and m_panes holds plain pointers to them, which stay valid when the owning vector grows
    // because the adapters themselves do not move.
    for (CDrawTechKLine* pane : PanesOfPage(page)) {
        m_ownPanes.push_back(std::make_unique<KLineReplayPane>(*pane));
        m_panes.push_back(m_ownPanes.back().get());
    }
}

CReplayDlg::CReplayDlg(std::vector<IReplayPane*> panes, CKxView* page, CWnd* pParent)
    : CQuorBaseDialog(IDD_REPLAY, pParent), m_pPage(page), m_panes(std::move(panes))
{
    // The static limits the registration to the first construction, before any dialog is created
    // from the table.
    static const bool registered = (KxRegisterResources(&ReplayTable()), true);
    (void)registered;
}

CReplayDlg::~CReplayDlg() = default;

void CReplayDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        // An empty speed reads as 0, which does not play.
        std::string text;
        GetDlgItemText(IDC_REPLAY_SPEED, text);
        m_nSpeed = std::atoi(text.c_str());
    } else {
        SetDlgItemInt(IDC_REPLAY_SPEED, UINT(m_nSpeed));
    }
}

// The resource's pause button goes; separators stand before "后退" and
// "到初始位置"; "播放" becomes a check button.
void CReplayDlg::CreateToolBar()
{
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP) ||
        !m_toolBar.LoadToolBar(IDR_REPLAY_TOOLBAR))
        return;
    const UINT layout[] = {kPlay, ID_SEPARATOR, kBack, kFastBack, kFastForward, kForward, ID_SEPARATOR, kToStart, kToEnd};
    // Leaving out the separators, the buttons keep the strip's order, pictures 0 to 6. Play must
    // stay at index 0, where TogglePlay changes it.
    m_toolBar.SetButtons(layout, int(std::size(layout)));
    m_toolBar.SetButtonStyle(0, TBBS_CHECKBOX);
    const CSize size = m_toolBar.CalcFixedLayout(FALSE, TRUE);
    CRect client;
    GetClientRect(&client);
    m_toolBar.MoveWindow(0, 0, client.Width(), size.cy);
}

BOOL CReplayDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    CreateToolBar();
    m_slider.SubclassDlgItem(IDC_REPLAY_SLIDER, this);
    m_date.SubclassDlgItem(IDC_REPLAY_DATE, this);
    m_time.SubclassDlgItem(IDC_REPLAY_TIME, this);
    if (auto* go = static_cast<CButton*>(GetDlgItem(IDC_REPLAY_GO)))
        go->SetBitmap(KxLoadBitmapResource(IDB_REPLAY_GO));
    // Page kinds other than 4 and 5, and a missing page, disable the date picker. OnGoTo still
    // reads the date it shows.
    const int kind = m_pPage ? m_pPage->GetPageKind(nullptr) : 0;
    m_date.EnableWindow(kind == 4 || kind == 5);
    // Replay begins first because RefreshDisplay reads the position and count from the panes.
    for (IReplayPane* pane : m_panes)
        pane->BeginReplay();
    UpdateData(FALSE);
    RefreshDisplay();
    return TRUE;
}

void CReplayDlg::RefreshDisplay()
{
    if (m_panes.empty())
        return;
    // The first pane stands for the whole set in the text and on the slider, even if other panes
    // have a different length.
    const int position = m_panes.front()->GetReplayPosition();
    const int count = m_panes.front()->GetReplayCount();
    SetDlgItemText(IDC_REPLAY_POSITION, kx::Format("%d/%d", position, count).c_str());
    m_slider.SetRange(0, count);
    m_slider.SetPos(position);
    m_slider.Invalidate();
}

void CReplayDlg::Step(int delta)
{
    for (IReplayPane* pane : m_panes)
        pane->StepReplay(delta);
    RefreshDisplay();
}

// A speed below 1 does not play: the speed edit takes the focus.
void CReplayDlg::TogglePlay()
{
    // Derived from the window handle; OnTimer and OnCancel compute the same id, so the three must
    // change together.
    const UINT_PTR timer = UINT_PTR(GetSafeHwnd().id);
    if (!m_bPlaying) {
        UpdateData(TRUE);
        if (m_nSpeed < 1) {
            // Setting the style without the checked state releases the button that the click has
            // just pressed.
            m_toolBar.SetButtonStyle(0, TBBS_CHECKBOX);
            if (CWnd* speed = GetDlgItem(IDC_REPLAY_SPEED))
                speed->SetFocus();
            return;
        }
        // Bars per minute become milliseconds per bar: the default 120 gives a step every 500 ms.
        // The division drops fractions, so 7 gives 8571.
        m_timerPeriod = UINT(60000 / m_nSpeed);
        SetTimer(timer, m_timerPeriod);
    } else {
        KillTimer(timer);
        m_timerPeriod = 0;
    }
    m_bPlaying = !m_bPlaying;
    // The button changes its command as well as its picture, so the next click sends kPause, which
    // leads back here and stops the timer.
    m_toolBar.SetButtonInfo(0, m_bPlaying ? kPause : kPlay, TBBS_CHECKBOX | (m_bPlaying ? TBBS_CHECKED : 0),
                            m_bPlaying ? kPauseImage : 0);
    // The period is computed when playing starts, so the speed is locked until it stops.
    if (CWnd* speed = GetDlgItem(IDC_REPLAY_SPEED))
        speed->EnableWindow(!m_bPlaying);
}

void CReplayDlg::OnToolCommand(UINT id)
{
    // Moving by the whole count reaches either end from any position because StepReplay clamps: at
    // 40 of 100, kToEnd asks for 100 more and stops at the end.
    const int count = m_panes.empty() ? 0 : m_panes.front()->GetReplayCount();
    switch (id) {
    case kPlay:
    case kPause: TogglePlay(); return;
    case kBack: Step(-1); return;
    case kFastBack: Step(-10); return;
    case kFastForward: Step(10); return;
    case kForward: Step(1); return;
    case kToStart: Step(-count); return;
    case kToEnd: Step(count); return;
    // The message map takes the whole id range, so an id without a case, such as 40054, merely
    // redraws the display.
    default: Step(0); return;
    }
}

void CReplayDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == UINT_PTR(GetSafeHwnd().id))
        Step(1);
    else
        CQuorBaseDialog::OnTimer(nIDEvent);
}

void CReplayDlg::OnGoTo()
{
    if (m_panes.empty())
        return;
    // The day comes from one picker and the time of day from the other, joined into a single
    // moment.
    SYSTEMTIME date{}, time{};
    m_date.GetTime(&date);
    m_time.GetTime(&time);
    date.wHour = time.wHour;
    date.wMinute = time.wMinute;
    date.wSecond = time.wSecond;
    date.wMilliseconds = time.wMilliseconds;
    const int position = m_panes.front()->GetReplayPosition();
    // The first pane that finds the moment decides, and the difference goes to every pane: found
    // 80 at position 50 steps each by 30. If none finds it, nothing moves.
    for (IReplayPane* pane : m_panes)
        if (const int found = pane->FindReplayPosition(date); found != -1)
            return Step(found - position);
}

void CReplayDlg::OnCancel()
{
    if (m_bPlaying)
        KillTimer(UINT_PTR(GetSafeHwnd().id));
    for (IReplayPane* pane : m_panes)
        pane->EndReplay();
    // With the list empty, a later step or refresh does nothing to panes that have already left
    // replay.
    m_panes.clear();
    CQuorBaseDialog::OnCancel();
}
