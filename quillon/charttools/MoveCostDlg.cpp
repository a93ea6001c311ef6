#include "MoveCostDlg.h"

#include "ChartToolServices.h"
#include "MoveCostSettings.h"

#include <CutTechAnalysis.h>
#include <KxView.h>
#include <PublicData.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CMoveCostDlg, CQuorBaseDialog)

namespace {

enum : UINT {
    IDD_MOVE_COST = 425,
    IDC_MOVE_COST_AVERAGE = 1166,
    IDC_MOVE_COST_TRIANGLE = 1167,
    IDC_MOVE_COST_TABS = 1100,
    IDC_MOVE_COST_LIST = 1005,
    IDC_MOVE_COST_ADD = 1306,
    IDC_MOVE_COST_DELETE = 1016,
};
constexpr uint32_t kOptionFireFirst = 1u << 23;
constexpr uint32_t kOptionShiftColours = 1u << 24;
constexpr int16_t kFireColourId = 81;
constexpr int16_t kActivityColourId = 82;

const KxResourceTable& MoveCostDialogResources()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        constexpr DWORD hidden = WS_CHILD;
        KxDialogResource dialog;
        dialog.id = IDD_MOVE_COST;
        dialog.caption = "成本分布设置";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 220;
        dialog.cy = 190;
        dialog.items = {
            {"Button", 0xFFFF, "当日成本算法", 7, 4, 206, 28, child | BS_GROUPBOX, 0},
            {"Button", IDC_MOVE_COST_TRIANGLE, "三角形分布", 16, 16, 70, 10, child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
            {"Button", IDC_MOVE_COST_AVERAGE, "平均分布", 100, 16, 70, 10, child | BS_AUTORADIOBUTTON, 0},
            {"SysTabControl32", IDC_MOVE_COST_TABS, "", 7, 38, 206, 14, child | WS_TABSTOP, 0},
            {"ListBox", IDC_MOVE_COST_LIST, "", 7, 52, 206, 108,
             child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0},
            {"Static", 1241, "历史换手衰减系数", 7, 120, 60, 10, hidden, 0},
            {"Static", 1932, "90%成本集中度小于", 7, 132, 60, 10, hidden, 0},
            {"Button", 1935, "精细计算成本分布(计算速度较慢)", 7, 144, 120, 10, hidden | BS_AUTOCHECKBOX, 0},
            {"Button", 1936, "应用", 60, 168, 46, 14, hidden, 0},
            {"Button", IDOK, "确定", 60, 168, 46, 14, hidden, 0},
            {"Button", IDC_MOVE_COST_ADD, "添加", 7, 168, 46, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
            {"Button", IDC_MOVE_COST_DELETE, "删除", 58, 168, 46, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
            {"Button", IDCANCEL, "关闭", 167, 168, 46, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
        };
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

struct MoveCostList {
    int32_t (&days)[kMoveCostListSize];
    int32_t& count;
    const char* word;
    int16_t colourId;
};

MoveCostList ListOfStyle(CMoveCostDlg::Style style)
{
    MoveCostSettings& settings = GetMoveCostSettings();
    if (style == CMoveCostDlg::kFire)
        return {settings.before, settings.beforeCount, "前", kFireColourId};
    return {settings.within, settings.withinCount, "内", kActivityColourId};
}

uint32_t MoveCostOptions()
{
    const CPublicData* settings = GetPublicData();
    return settings ? settings->m_dwOptions : 0;
}

// Every row of a style takes the style's colour setting.
COLORREF StyleColour(int16_t colourId)
{
    CPublicData* settings = GetPublicData();
    const ColorItem* item = settings ? settings->GetColorItem(colourId) : nullptr;
    return item ? item->GetColor() : RGB(255, 0, 0);
}

}  // namespace

void RefreshActiveMoveCost()
{
    const auto& currentPage = ChartToolServices::Get().currentChartPage;
    auto* view = dynamic_cast<CKxView*>(currentPage ? currentPage() : nullptr);
    if (auto* analysis = dynamic_cast<CCutTechAnalysis*>(view ? view->GetKLineCut(4) : nullptr))
        analysis->UpdateMoveCost(nullptr, -1);
}

BEGIN_MESSAGE_MAP(CMoveCostDlg, CQuorBaseDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_MOVE_COST_TABS, &CMoveCostDlg::OnTabChange)
ON_COMMAND(IDC_MOVE_COST_AVERAGE, &CMoveCostDlg::OnAverage)
ON_COMMAND(IDC_MOVE_COST_TRIANGLE, &CMoveCostDlg::OnTriangle)
ON_COMMAND(IDC_MOVE_COST_ADD, &CMoveCostDlg::OnAdd)
ON_COMMAND(IDC_MOVE_COST_DELETE, &CMoveCostDlg::OnDelete)
END_MESSAGE_MAP()

CMoveCostDlg::CMoveCostDlg(CWnd* pParent) : CQuorBaseDialog(IDD_MOVE_COST, pParent)
{
    static const bool registered = (KxRegisterResources(&MoveCostDialogResources()), true);
    (void)registered;
}

BOOL CMoveCostDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(IDC_MOVE_COST_TABS, this);
    m_list.SubclassDlgItem(IDC_MOVE_COST_LIST, this);
    m_tabs.InsertItem(kFire, "火焰山");
    m_tabs.InsertItem(kActivity, "活跃度");
    RefreshActiveMoveCost();
    if (MoveCostOptions() & (kOptionFireFirst | kOptionShiftColours)) {
        m_tabs.SetCurSel(kFire);
        FillList(kFire);
    } else {
        m_tabs.SetCurSel(kActivity);
        FillList(kActivity);
    }
    CheckRadioButton(IDC_MOVE_COST_AVERAGE, IDC_MOVE_COST_TRIANGLE,
                     GetMoveCostSettings().algorithm == 1 ? IDC_MOVE_COST_TRIANGLE : IDC_MOVE_COST_AVERAGE);
    return TRUE;
}

CMoveCostDlg::Style CMoveCostDlg::SelectedStyle() const { return m_tabs.GetCurSel() == kFire ? kFire : kActivity; }

void CMoveCostDlg::FillList(Style style)
{
    m_list.RemoveAll();
    const MoveCostList list = ListOfStyle(style);
    for (int i = 0; i < std::min(list.count, int32_t(kMoveCostListSize)); ++i) {
        if (list.days[i] < 0)
            continue;
        SettingsItem item;
        item.nKind = SettingsItem::kInert;
        item.nId = i;
        item.nValue = int32_t(StyleColour(list.colourId));
        item.strText = kx::Format("%i天%s成本分布", list.days[i], list.word);
        m_list.InsertItem(m_list.GetCount(), &item);
    }
}

void CMoveCostDlg::OnTabChange(NMHDR* pNotify, LRESULT* pResult)
{
    (void)pNotify;
    FillList(SelectedStyle());
    if (pResult)
        *pResult = 0;
}

void CMoveCostDlg::AfterChange()
{
    RefreshActiveMoveCost();
    SaveMoveCostSettings();
}

void CMoveCostDlg::OnAverage()
{
    GetMoveCostSettings().algorithm = 2;
    AfterChange();
}

void CMoveCostDlg::OnTriangle()
{
    GetMoveCostSettings().algorithm = 1;
    AfterChange();
}

void CMoveCostDlg::OnAdd()
{
    const auto& prompt = ChartToolServices::Get().promptInputText;
    const std::string text = prompt ? prompt("添加成本分布", "输入数值N，表示N天前（后）成本分布：") : std::string();
    const int value = std::atoi(text.c_str());
    if (text.empty() || value <= 0)
        return;
    const Style style = SelectedStyle();
    const MoveCostList list = ListOfStyle(style);
    const int added = AddMoveCostDays(list.days, list.count, value);
    if (added < 0) {
        ::MessageBox(GetSafeHwnd(), "现在最多只能设置10组数据", "提示", MB_OK);
        return;
    }
    if (added == 0)
        return;
    FillList(style);
    AfterChange();
}

void CMoveCostDlg::OnDelete()
{
    const int row = m_list.GetCurSel();
    const SettingsItem* item = m_list.GetSelectedItem();
    if (row < 0 || !item)
        return;
    const int index = item->nId;
    m_list.DeleteItem(row);
    const Style style = SelectedStyle();
    const MoveCostList list = ListOfStyle(style);
    if (RemoveMoveCostDays(list.days, list.count, index))
        FillList(style);
    m_list.SetCurSel(std::max(row - 1, 0));
    AfterChange();
}
