/*
 * Turns two instruments, a price field, a method and an operator into formula text, compiles it
 * into the "TLFX" expression and shows the result on a saved page. The instruments come from the
 * current page, the choose buttons or dragged data, and each route ends in SetTargetStock, which
 * fills the side named by m_nTarget. OK checks both sides, compiles, opens the page, lays it out
 * and shows the first instrument, in that order; a failure before the layout leaves the dialog
 * open.
 */
#include "TLFXdlg.h"

#include "ArbitrageFormula.h"
#include "ChartToolServices.h"

#include <DlgSelectStock.h>
#include <ExchangeRecords.h>
#include <FormulaLookups.h>
#include <KxView.h>
#include <RegisteredMessages.h>
#include <SharedRecords.h>
#include <StockLookups.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>

IMPLEMENT_DYNAMIC(CTLFXdlg, CQuorBaseDialog)

namespace {

enum : UINT {
    IDD_TLFX = 10204,
    IDC_TLFX_STOCK1 = 10036,
    IDC_TLFX_STOCK2 = 10037,
    IDC_TLFX_CHOOSE1 = 10070,
    IDC_TLFX_CHOOSE2 = 10064,
    IDC_TLFX_OPEN = 10307,
    IDC_TLFX_CLOSE = 10324,
    IDC_TLFX_HIGH = 10308,
    IDC_TLFX_LOW = 10325,
    IDC_TLFX_ARBITRAGE = 10349,
    IDC_TLFX_OVERLAY = 10350,
    IDC_TLFX_DATA1 = 10038,
    IDC_TLFX_OPERATOR = 10042,
    IDC_TLFX_DATA2 = 10039,
};
constexpr uint16_t kFuturesFilter = 0x4000;

const KxResourceTable& TLFXTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        constexpr DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        constexpr DWORD radio = child | BS_AUTORADIOBUTTON;
        constexpr DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
        KxDialogResource dialog;
        dialog.id = IDD_TLFX;
        dialog.caption = "套利分析";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 250;
        dialog.cy = 190;
        // The first radio of each row has WS_GROUP, so field and method are both counted from 0.
        // WS_GROUP on the first data edit ends the method group.
        dialog.items = {
            {"Static", 0xFFFF, "品种1:", 8, 10, 30, 10, child | SS_LEFT, 0},
            {"Edit", IDC_TLFX_STOCK1, "", 40, 8, 140, 13, edit | ES_READONLY, 0},
            {"Button", IDC_TLFX_CHOOSE1, "选择品种", 186, 7, 56, 14, button, 0},
            {"Static", 0xFFFF, "品种2:", 8, 28, 30, 10, child | SS_LEFT, 0},
            {"Edit", IDC_TLFX_STOCK2, "", 40, 26, 140, 13, edit | ES_READONLY, 0},
            {"Button", IDC_TLFX_CHOOSE2, "选择品种", 186, 25, 56, 14, button, 0},
            {"Button", 0xFFFF, "数据项目:", 8, 44, 234, 24, child | BS_GROUPBOX, 0},
            {"Button", IDC_TLFX_OPEN, "开盘", 16, 54, 44, 10, radio | WS_GROUP | WS_TABSTOP, 0},
            {"Button", IDC_TLFX_CLOSE, "收盘", 72, 54, 44, 10, radio, 0},
            {"Button", IDC_TLFX_HIGH, "最高", 128, 54, 44, 10, radio, 0},
            {"Button", IDC_TLFX_LOW, "最低", 184, 54, 44, 10, radio, 0},
            {"Button", 0xFFFF, "分析方法", 8, 72, 234, 24, child | BS_GROUPBOX, 0},
            {"Button", IDC_TLFX_ARBITRAGE, "套利分析", 16, 82, 60, 10, radio | WS_GROUP | WS_TABSTOP, 0},
            {"Button", IDC_TLFX_OVERLAY, "叠加显示", 100, 82, 60, 10, radio, 0},
            {"Button", 0xFFFF, "套利分析设置", 8, 100, 234, 36, child | BS_GROUPBOX, 0},
            {"Static", 0xFFFF, "数据１:", 14, 116, 28, 10, child | SS_LEFT, 0},
            {"Edit", IDC_TLFX_DATA1, "", 44, 114, 56, 13, edit | WS_GROUP, 0},
            {"Static", 0xFFFF, "运算符:", 104, 116, 30, 10, child | SS_LEFT, 0},
            {"ComboBox", IDC_TLFX_OPERATOR, "", 136, 114, 30, 80, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
            {"Static", 0xFFFF, "数据２:", 170, 116, 28, 10, child | SS_LEFT, 0},
            {"Edit", IDC_TLFX_DATA2, "", 198, 114, 40, 13, edit, 0},
            {"Static", 0xFFFF, "注意：套利分析时，必须保证本地数据完整性（如果数据不完整，请到数据下载里下载）．", 8,
             142, 234, 20, child | SS_LEFT, 0},
            {"Button", IDOK, "确定", 136, 168, 50, 14, button | BS_DEFPUSHBUTTON, 0},
            {"Button", IDCANCEL, "取消", 192, 168, 50, 14, button, 0},
        };
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

std::string InstrumentText(const StockCodeInfo& stock) { return stock.code.GetCodeString() + " - " + stock.GetName(); }

CWnd* ActivePageFrame()
{
    const auto& frame = ChartToolServices::Get().activePageFrame;
    return frame ? frame() : nullptr;
}

bool ChooseFuturesStock(CWnd* parent, StockCode& chosen)
{
    // The dialog writes its pick into this local record. The caller's code is assigned only after
    // OK with a non-empty code, so a cancelled choice leaves it untouched.
    PageItem result{};
    result.Clear();
    CDlgSelectStock dialog(parent);
    dialog.m_wMode = kPickReturnCode;
    dialog.m_wMarketFilter = kFuturesFilter;
    dialog.m_pResultRecord = &result;
    // OK over an empty list chooses nothing.
    if (dialog.DoModal() != IDOK || result.code.GetCodeString().empty())
        return false;
    chosen = result.code;
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTLFXdlg, CQuorBaseDialog)
ON_COMMAND(IDC_TLFX_CHOOSE1, &CTLFXdlg::OnChooseFirst)
ON_COMMAND(IDC_TLFX_CHOOSE2, &CTLFXdlg::OnChooseSecond)
ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CTLFXdlg::OnCompileDragData)
END_MESSAGE_MAP()

CTLFXdlg::CTLFXdlg(CWnd* pParent) : CQuorBaseDialog(IDD_TLFX, pParent)
{
    // Registers the dialog table once, on the first construction.
    static const bool registered = (KxRegisterResources(&TLFXTable()), true);
    (void)registered;
}

// Returns the stored function by reference, so assigning to the result replaces the chooser for
// every later dialog. An empty function makes the choose buttons do nothing.
std::function<bool(CWnd*, StockCode&)>& CTLFXdlg::StockChooser()
{
    static std::function<bool(CWnd*, StockCode&)> chooser = &ChooseFuturesStock;
    return chooser;
}

void CTLFXdlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    // 0 is open, 1 close, 2 high and 3 low, in the order of the radios in the table.
    DDX_Radio(pDX, IDC_TLFX_OPEN, m_nField);
    DDX_Radio(pDX, IDC_TLFX_ARBITRAGE, m_nMethod);
}

BOOL CTLFXdlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_operator.SubclassDlgItem(IDC_TLFX_OPERATOR, this);
    for (const char* op : {"+", "-", "*", "/"})
        m_operator.AddString(op);
    // Index 1 in the order just added is "-", so the dialog starts with a difference.
    m_operator.SetCurSel(1);
    // Set before the current stock is looked up, so that stock fills the first side.
    m_nTarget = 0;
    const auto& currentPage = ChartToolServices::Get().currentChartPage;
    // Without a frame, a page service or a page of this class the view is null, and the first side
    // stays empty until one is chosen.
    if (auto* view = dynamic_cast<CKxView*>(ActivePageFrame() && currentPage ? currentPage() : nullptr))
        if (const StockCodeInfo* current = view->GetCurrentStock())
            SetTargetStock(GetStockInfoByCode(&current->code, true));
    SetDlgItemText(IDC_TLFX_DATA1, "d1");
    SetDlgItemText(IDC_TLFX_DATA2, "d2");
    UpdateData(FALSE);
    return TRUE;
}

// A failed lookup arrives as null and keeps the side's earlier instrument and text. The pointer is
// stored, not a copy, so the record must stay valid while the dialog uses it.
void CTLFXdlg::SetTargetStock(StockCodeInfo* stock)
{
    if (!stock)
        return;
    (m_nTarget == 0 ? m_pStock1 : m_pStock2) = stock;
    SetDlgItemText(m_nTarget == 0 ? IDC_TLFX_STOCK1 : IDC_TLFX_STOCK2, InstrumentText(*stock).c_str());
}

void CTLFXdlg::Choose(int target)
{
    // Stays set after the choice, even a cancelled one, so an instrument dragged in later lands on
    // the side whose button was pressed last.
    m_nTarget = target;
    StockCode chosen{};
    if (!StockChooser() || !StockChooser()(this, chosen) || !ActivePageFrame())
        return;
    SetTargetStock(GetStockInfoByCode(&chosen, true));
}

void CTLFXdlg::OnChooseFirst() { Choose(0); }
void CTLFXdlg::OnChooseSecond() { Choose(1); }

LRESULT CTLFXdlg::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (!record)
        return 0;
    // Returns 1 only when there is no active frame; a null record and a handled drag both return
    // 0.
    if (!ActivePageFrame())
        return 1;
    SetTargetStock(GetStockInfoByCode(&record->stock, true));
    return 0;
}

void CTLFXdlg::Warn(const char* text) { ::MessageBox(GetSafeHwnd(), text, "提示", MB_OK); }

// Needs both instruments to be set, as it reads them without a check; OnOK tests them first. Each
// false return has already shown its warning.
bool CTLFXdlg::BuildAndCompile()
{
    CExpression* formula = FindExpression("TLFX", 1);
    if (!formula) {
        Warn("套利分析公式没有定义！");
        return false;
    }
    ArbitrageInput input;
    input.name1 = m_pStock1->GetName();
    input.code1 = m_pStock1->code.GetCodeString();
    input.name2 = m_pStock2->GetName();
    input.code2 = m_pStock2->code.GetCodeString();
    input.field = m_nField;
    input.method = m_nMethod;
    GetDlgItemText(IDC_TLFX_DATA1, input.data1);
    GetDlgItemText(IDC_TLFX_DATA2, input.data2);
    // Cleared first, so with nothing selected in the list the operator stays empty.
    input.op.clear();
    if (const int selected = m_operator.GetCurSel(); selected >= 0)
        m_operator.GetLBText(selected, input.op);
    // A changed variable name has its own warning. A failed build, a missing compile service and a
    // failed compile all leave the switch and share the parse warning below it.
    switch (BuildArbitrageFormula(input, m_formulaText)) {
    case ArbitrageBuild::MissingD1: Warn("请使用默认的变量名\"d1\"！"); return false;
    case ArbitrageBuild::MissingD2: Warn("请使用默认的变量名\"d2\"！"); return false;
    case ArbitrageBuild::Failed: break;
    case ArbitrageBuild::Ok: {
        const auto& compile = ChartToolServices::Get().compileFormulaText;
        if (compile && compile(m_formulaText, formula))
            return true;
        break;
    }
    }
    Warn("解析套利分析公式错误！");
    return false;
}

void CTLFXdlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!m_pStock1 || !m_pStock2)
        return Warn("必须选择代码！");
    // Compiling comes before the page is opened, so a formula that fails opens no page.
    if (!BuildAndCompile())
        return;
    const ChartToolServices& services = ChartToolServices::Get();
    // Starts true so that a missing service is reported as a missing page. The service can set it
    // to false and return null, which selects the other message, that opening failed.
    bool pageMissing = true;
    CWnd* page = services.openSavedPage ? services.openSavedPage("套利分析", pageMissing) : nullptr;
    if (!page)
        return Warn(pageMissing ? "套利分析页面不存在！" : "打开套利分析页面错误！");
    const PaneDescriptions groups =
        services.loadFavoriteGroups ? services.loadFavoriteGroups("套利分析") : PaneDescriptions();
    // An empty layout only warns: the page stays open, still gets the first instrument, and the
    // dialog closes.
    if (groups.empty())
        Warn("套利分析组合图不存在，请手手工加入！");
    else if (services.layoutFromGroups)
        services.layoutFromGroups(page, groups);
    if (services.showStockOnPage)
        services.showStockOnPage(page, m_pStock1);
    CQuorBaseDialog::OnOK();
}
