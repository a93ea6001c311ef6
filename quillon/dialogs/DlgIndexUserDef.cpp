#include "DlgIndexUserDef.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StatusIndexTable.h>
#include <StockLookups.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CDlgIndexUserDef, CQuorBaseDialog)

namespace {

enum : UINT {
    IDD_INDEX_USER_DEF = 10166,
    IDC_INDEX_INTERVAL = 10036,
    IDC_INDEX_SHOW_THIRD = 10377,
    IDC_INDEX_SHOW_FOURTH = 33405,
    IDC_INDEX_ADD = 10066,
    IDC_INDEX_DELETE = 10065,
};
constexpr UINT kIndexListIds[4] = {10158, 16134, 10317, 33404};

const KxResourceTable& IndexUserDefTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        constexpr DWORD list = child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        constexpr DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
        constexpr DWORD check = child | WS_TABSTOP | BS_AUTOCHECKBOX;
        KxDialogResource dialog;
        dialog.id = IDD_INDEX_USER_DEF;
        dialog.caption = "指数条设置";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 300;
        dialog.cy = 170;
        const char* titles[4] = {"指数一:", "指数二:", "指数三:", "指数四:"};
        for (int column = 0; column < 4; ++column) {
            const short x = short(7 + column * 72);
            dialog.items.push_back({"Static", 0xFFFF, titles[column], x, 7, 66, 9, child | SS_LEFT, 0});
            dialog.items.push_back({"ListBox", kIndexListIds[column], "", x, 18, 66, 82, list, 0});
        }
        dialog.items.push_back({"Button", IDC_INDEX_SHOW_THIRD, "显示", 151, 103, 40, 10, check, 0});
        dialog.items.push_back({"Button", IDC_INDEX_SHOW_FOURTH, "显示", 223, 103, 40, 10, check, 0});
        dialog.items.push_back({"Static", 0xFFFF, "每隔", 7, 122, 18, 9, child | SS_LEFT, 0});
        dialog.items.push_back({"Edit", IDC_INDEX_INTERVAL, "", 27, 120, 28, 12,
                                child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 0});
        dialog.items.push_back(
            {"Static", 0xFFFF, "秒，滚动到下一个（0 秒不滚动）。", 58, 122, 150, 9, child | SS_LEFT, 0});
        dialog.items.push_back({"Static", 0xFFFF, "鼠标点中列表框项，直接添加/删除/修改代码，或上下移动。", 7, 138,
                                286, 9, child | SS_LEFT, 0});
        dialog.items.push_back({"Button", IDC_INDEX_ADD, "添加", 7, 151, 46, 14, button, 0});
        dialog.items.push_back({"Button", IDC_INDEX_DELETE, "删除", 58, 151, 46, 14, button, 0});
        dialog.items.push_back({"Button", IDOK, "确定", 190, 151, 48, 14, button | BS_DEFPUSHBUTTON, 0});
        dialog.items.push_back({"Button", IDCANCEL, "取消", 245, 151, 48, 14, button, 0});
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

std::string ListTextOf(const StockCodeInfo& stock)
{
    const std::string name(stock.name, strnlen(stock.name, sizeof stock.name));
    return name.empty() ? stock.code.GetCodeString() : name;
}

// Markets whose codes the status line cannot show.
bool IsIndexableMarket(uint16_t type)
{
    const uint16_t marketClass = type & 0xFFF0;
    return marketClass != 0x1400 && marketClass != 0x1800 && type < 0xF000;
}

}  // namespace

CDlgIndexUserDef::CDlgIndexUserDef(CWnd* pParent, StatusIndexTable* table)
    : CQuorBaseDialog(IDD_INDEX_USER_DEF, pParent), m_pTable(table ? table : StatusIndexTablePointer())
{
    static const bool registered = (KxRegisterResources(&IndexUserDefTable()), true);
    (void)registered;
}

CDlgIndexUserDef::~CDlgIndexUserDef() = default;

std::function<bool(CWnd*, StockCode&)>& CDlgIndexUserDef::StockChooser()
{
    static std::function<bool(CWnd*, StockCode&)> chooser;
    return chooser;
}

BOOL CDlgIndexUserDef::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    for (int column = 0; column < 4; ++column)
        m_lists[size_t(column)].SubclassDlgItem(kIndexListIds[column], this);
    if (m_pTable)
        for (int kind = 0; kind < StatusIndexTable::kKinds; ++kind)
            for (int column = 0; column < StatusIndexTable::kColumns; ++column) {
                StatusIndexEntry& entry = m_pTable->Entry(column, kind);
                if (entry.IsEmpty())
                    continue;
                StockCodeInfo* stock = GetStockInfoByCode(&entry.stock.code, true);
                if (!stock) {
                    entry.stock.code.marketType = 0;
                    continue;
                }
                CListBox& list = m_lists[size_t(column)];
                list.SetItemData(list.AddString(ListTextOf(*stock).c_str()), DWORD_PTR(stock));
            }
    if (m_pSeconds)
        SetDlgItemInt(IDC_INDEX_INTERVAL, UINT(*m_pSeconds));
    CheckDlgButton(IDC_INDEX_SHOW_THIRD, m_showThird ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_INDEX_SHOW_FOURTH, m_showFourth ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgIndexUserDef::OnSetFocus(CWnd* pOldWnd)
{
    m_pCurrent = nullptr;
    CQuorBaseDialog::OnSetFocus(pOldWnd);
}

void CDlgIndexUserDef::AddStock(const StockCode& code)
{
    if (!m_pCurrent)
        return;
    StockCodeInfo* stock = GetStockInfoByCode(&code, true);
    if (!stock)
        return;
    if (!IsIndexableMarket(stock->code.marketType)) {
        ::MessageBox(m_hWnd, "不是有效的代码，请重新选择！", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CListBox& list = *m_pCurrent;
    for (int i = 0; i < list.GetCount(); ++i)
        if (reinterpret_cast<StockCodeInfo*>(list.GetItemData(i)) == stock) {
            list.SetCurSel(i);
            return;
        }
    if (list.GetCount() >= kMaxPerColumn) {
        const int selected = list.GetCurSel();
        list.DeleteString(UINT(selected >= 0 ? selected : list.GetCount() - 1));
    }
    list.SetItemData(list.AddString(ListTextOf(*stock).c_str()), DWORD_PTR(stock));
}

void CDlgIndexUserDef::OnAdd()
{
    const auto& choose = StockChooser();
    StockCode chosen{};
    if (m_pCurrent && choose && choose(this, chosen))
        AddStock(chosen);
}

void CDlgIndexUserDef::OnDelete()
{
    if (!m_pCurrent)
        return;
    const int selected = m_pCurrent->GetCurSel();
    if (selected >= 0)
        m_pCurrent->DeleteString(UINT(selected));
}

LRESULT CDlgIndexUserDef::OnCompileDragData(WPARAM, LPARAM lParam)
{
    if (const auto* record = reinterpret_cast<const DragDataRecord*>(lParam))
        AddStock(record->stock);
    return 1;
}

void CDlgIndexUserDef::OnOK()
{
    if (m_pSeconds)
        *m_pSeconds = int(GetDlgItemInt(IDC_INDEX_INTERVAL));
    m_showThird = IsDlgButtonChecked(IDC_INDEX_SHOW_THIRD) ? 1 : 0;
    m_showFourth = IsDlgButtonChecked(IDC_INDEX_SHOW_FOURTH) ? 1 : 0;
    if (m_pTable) {
        m_pTable->m_showThird = uint8_t(m_showThird);
        m_pTable->m_showFourth = uint8_t(m_showFourth);
        for (int column = 0; column < StatusIndexTable::kColumns; ++column) {
            CListBox& list = m_lists[size_t(column)];
            for (int kind = 0; kind < StatusIndexTable::kKinds; ++kind) {
                StatusIndexEntry& entry = m_pTable->Entry(column, kind);
                entry.Clear();
                if (kind < list.GetCount())
                    entry.stock.CopyFrom(reinterpret_cast<StockCodeInfo*>(list.GetItemData(kind)));
            }
        }
    }
    CQuorBaseDialog::OnOK();
}

BEGIN_MESSAGE_MAP(CDlgIndexUserDef, CQuorBaseDialog)
    ON_CONTROL(LBN_SETFOCUS, 10158, &CDlgIndexUserDef::OnListFocus0)
    ON_CONTROL(LBN_SETFOCUS, 16134, &CDlgIndexUserDef::OnListFocus1)
    ON_CONTROL(LBN_SETFOCUS, 10317, &CDlgIndexUserDef::OnListFocus2)
    ON_CONTROL(LBN_SETFOCUS, 33404, &CDlgIndexUserDef::OnListFocus3)
    ON_CONTROL(EN_SETFOCUS, IDC_INDEX_INTERVAL, &CDlgIndexUserDef::OnIntervalFocus)
    ON_WM_SETFOCUS()
    ON_COMMAND(IDC_INDEX_ADD, &CDlgIndexUserDef::OnAdd)
    ON_COMMAND(IDC_INDEX_DELETE, &CDlgIndexUserDef::OnDelete)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgIndexUserDef::OnCompileDragData)
END_MESSAGE_MAP()
