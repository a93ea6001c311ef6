#include "DlgExRightList.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <iterator>

IMPLEMENT_DYNAMIC(CDlgExRightList, CQuorBaseDialog)

namespace exrightlist {

constexpr char kModelessTitle[] = "高级复权";

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {
    {"除权日期", 80}, {"送股比例", 70}, {"配股比例", 70}, {"配股价", 70}, {"每股红利", 70},
};

KxDialogResource ExRightTemplate()
{
    KxDialogResource d;
    d.id = CDlgExRightList::kTemplate;
    d.caption = "财务/除权数据";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    d.fontFace = "宋体";
    d.cx = 260;
    d.cy = 170;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    d.items = {
        {"SysListView32", CDlgExRightList::kListId, "", 7, 7, 246, 136,
         child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0},
        {"Button", IDOK, "确定", 147, 150, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 203, 150, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return d;
}

void RegisterResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {ExRightTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

// The one modeless window; it clears this when it goes.
CQuorBaseDialog*& ModelessWindow()
{
    static CQuorBaseDialog* window = nullptr;
    return window;
}

std::vector<std::string> RowTexts(const ExRightRecord& event)
{
    return {std::to_string(event.date), kx::Format("%.3f", event.bonusRatio), kx::Format("%.3f", event.rightsRatio),
            kx::Format("%.2f", event.rightsPrice), kx::Format("%.3f", event.dividend)};
}

}  // namespace exrightlist

CDlgExRightList::CDlgExRightList(CWnd* owner, uint8_t mode)
    : CQuorBaseDialog(kTemplate, owner), m_nMode(mode)
{
    exrightlist::RegisterResources();
}

BOOL CDlgExRightList::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int index = 0; index < int(std::size(exrightlist::kColumns)); ++index) {
        const exrightlist::Column& column = exrightlist::kColumns[index];
        m_list.InsertColumn(index, column.title, index ? LVCFMT_RIGHT : LVCFMT_LEFT, column.width);
    }
    if (m_nMode == kModeless)
        SetWindowText(exrightlist::kModelessTitle);
    FillList();
    return TRUE;
}

void CDlgExRightList::LoadStock(const StockCodeInfo* stock)
{
    m_events.clear();
    m_code = stock ? stock->code : StockCode{};
    m_title = stock ? stock->GetName() + " " + stock->code.GetCodeString() : std::string();
    ExRightList events;
    if (stock)
        CopyExRightList(&stock->code, events);
    for (const ExRightRecord* event : events)
        if (event)
            m_events.push_back(*event);
    if (GetSafeHwnd())
        FillList();
}

void CDlgExRightList::FillList()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    for (size_t row = 0; row < m_events.size(); ++row) {
        const std::vector<std::string> texts = exrightlist::RowTexts(m_events[row]);
        m_list.InsertItem(int(row), texts[0].c_str());
        for (size_t column = 1; column < texts.size(); ++column)
            m_list.SetItemText(int(row), int(column), texts[column].c_str());
    }
    const std::string caption = m_nMode == kModeless ? exrightlist::kModelessTitle : "财务/除权数据";
    SetWindowText((m_title.empty() ? caption : caption + " - " + m_title).c_str());
}

INT_PTR RunExRightsDialog(CWnd* owner, const StockCodeInfo* stock)
{
    CDlgExRightList dialog(owner, CDlgExRightList::kModal);
    dialog.LoadStock(stock);
    return dialog.DoModal();
}

CDlgExRightList* ShowExRightsWindow(const StockCodeInfo* stock)
{
    CQuorBaseDialog*& window = exrightlist::ModelessWindow();
    if (!window) {
        auto dialog = std::make_unique<CDlgExRightList>(AfxGetMainWnd(), CDlgExRightList::kModeless);
        if (!dialog->Create(CDlgExRightList::kTemplate, AfxGetMainWnd()))
            return nullptr;
        // From here the window owns itself and clears this when it goes.
        dialog->m_ppOwnerRef = &window;
        window = dialog.release();
    }
    auto* shown = static_cast<CDlgExRightList*>(window);
    shown->LoadStock(stock);
    shown->AnimateShowWindow(SW_SHOWNORMAL);
    return shown;
}

CDlgExRightList* FindExRightsWindow() { return static_cast<CDlgExRightList*>(exrightlist::ModelessWindow()); }

void CloseExRightsWindow()
{
    if (CQuorBaseDialog* window = exrightlist::ModelessWindow())
        window->DestroyWindow();
}
