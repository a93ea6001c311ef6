// The watched stocks of the price alarm and the break-price dialog.
#include "HQAlarmSetSheet.h"

#include "AlarmFlags.h"
#include "AlarmResources.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CHQAlarmSetPageStock, CQuorPropertyPage)
IMPLEMENT_DYNAMIC(CDlgHQAlarmParam, CQuorBaseDialog)

namespace {

constexpr double kNewEntryMargin = 0.05;
constexpr int kStockColumnWidth = 80;
constexpr const char* kStockColumns[] = {"代  码", "名  称", "上破价", "下破价"};
// The buttons that need at least one entry; Add and the pop-up box are not listed, so they stay
// usable on an empty list.
constexpr UINT kStockPageButtons[] = {IDC_ALARM_DELETE, IDC_ALARM_EDIT, IDC_ALARM_CLEAR_STOCKS};

std::string AlarmStockName(const StockCodeInfo* stock)
{
    // The length is bounded because the name may fill its array without a terminating zero. A null
    // stock gives an empty name.
    return stock ? std::string(stock->name, strnlen(stock->name, sizeof stock->name)) : std::string();
}

void ReportStockPageError(int line, const char* text)
{
    WriteRunLog(FormatErrorReport("Quillon", "HQAlarmSetPageStock", line, text));
}

}  // namespace

// ---------------------------------------------------------------- stock page
CHQAlarmSetPageStock::CHQAlarmSetPageStock() : CQuorPropertyPage(IDD_ALARM_STOCKS, 0) { RegisterAlarmResources(); }

// The page works on copies: adding, editing, deleting and clearing change m_entries alone, and the
// engine sees the result in OnOK. A null engine gives an empty list. This runs from the sheet's
// constructor, before the page has a window, so it touches no controls.
void CHQAlarmSetPageStock::LoadFrom(CQuoteAlarmManager* engine)
{
    m_pEngine = engine;
    m_entries = engine ? engine->m_entries : std::vector<QuoteAlarmEntry>{};
    m_popUp = AlarmPopUpFlag();
}

BOOL CHQAlarmSetPageStock::OnInitDialog()
{
    CQuorPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_ALARM_LIST, this);
    // The buttons keep 30 pixels above the page's foot; the list takes the rest.
    CRect page, add;
    GetClientRect(&page);
    if (CWnd* button = GetDlgItem(IDC_ALARM_ADD)) {
        button->GetWindowRect(&add);
        ScreenToClient(&add);
        // One distance serves all controls, so their spacing is kept: a page bottom of 200 and an
        // Add bottom of 150 give 200 - 30 - 150 = 20, moving the buttons down by 20 and
        // lengthening the list by 20. A negative value moves them up and shortens the list.
        const int shift = page.bottom - 30 - add.bottom;
        for (UINT id : {UINT(IDC_ALARM_ADD), UINT(IDC_ALARM_DELETE), UINT(IDC_ALARM_EDIT),
                        UINT(IDC_ALARM_CLEAR_STOCKS), UINT(IDC_ALARM_POPUP)})
            if (CWnd* control = GetDlgItem(int(id))) {
                CRect rect;
                control->GetWindowRect(&rect);
                // Window rectangles are in screen coordinates, while MoveWindow on a child expects
                // those of the parent's client area.
                ScreenToClient(&rect);
                rect.OffsetRect(0, shift);
                control->MoveWindow(&rect);
            }
        CRect list;
        m_list.GetWindowRect(&list);
        ScreenToClient(&list);
        list.bottom += shift;
        m_list.MoveWindow(&list);
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_images.Create(IDB_ALARM_IMAGES, kAlarmImageSize, 0, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    for (size_t i = 0; i < std::size(kStockColumns); ++i)
        m_list.InsertColumn(int(i), kStockColumns[i], LVCFMT_CENTER, kStockColumnWidth);
    // The columns must exist by now, as FillRows writes texts into columns 1 to 3.
    FillRows();
    CheckDlgButton(IDC_ALARM_POPUP, m_popUp ? BST_CHECKED : BST_UNCHECKED);
    EnableButtons();
    return TRUE;
}

void CHQAlarmSetPageStock::FillRows()
{
    // Rebuilds the rows so that row i shows m_entries[i]. SelectedRow, OnDelete and OnEdit use the
    // row number as the index, so the list must not be sorted or filtered on its own.
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const QuoteAlarmEntry& entry = m_entries[i];
        const StockCodeInfo* stock = GetStock(&entry.code, true);
        // An entry whose stock is not found still gets a row, with its stored code and an empty
        // name, so it can be edited or deleted.
        const std::string code = stock ? stock->code.GetCodeString() : entry.code.GetCodeString();
        const int row = m_list.InsertItem(int(i), code.c_str(), kAlarmImageStock);
        m_list.SetItemText(row, 1, AlarmStockName(stock).c_str());
        m_list.SetItemText(row, 2, kx::Format("%.3f", entry.upperBreak).c_str());
        m_list.SetItemText(row, 3, kx::Format("%.3f", entry.lowerBreak).c_str());
    }
}

void CHQAlarmSetPageStock::EnableButtons()
{
    for (UINT id : kStockPageButtons)
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(m_entries.empty() ? FALSE : TRUE);
}

void CHQAlarmSetPageStock::AddStock(const StockCodeInfo* stock)
{
    if (!stock)
        return;
    const std::string name = AlarmStockName(stock);
    const std::string code = stock->code.GetCodeString();
    // Duplicates are found by comparing the whole code record, market type included, so the same
    // code text under another market type counts as a different stock.
    for (const QuoteAlarmEntry& entry : m_entries)
        if (std::memcmp(&entry.code, &stock->code, sizeof entry.code) == 0) {
            const std::string text = kx::Format("加入股票%s(%s)不成功:已经存在!", name.c_str(), code.c_str());
            ::MessageBox(m_hWnd, text.c_str(), "提示", MB_OK | MB_ICONWARNING);
            return;
        }
    // The stored close is an integer scaled by the market's decimals: with 2 decimals, 1234
    // becomes 12.34. The break prices are kept in that unscaled form.
    const double scale = std::pow(10.0, AlarmPriceDecimals(stock->code.marketType));
    try {
        m_entries.push_back(QuoteAlarmEntry::Make(stock->code, double(stock->prevClose) / scale, kNewEntryMargin));
    } catch (const std::bad_alloc&) {
        const std::string text = kx::Format("加入股票%s(%s)不成功:未知的原因!", name.c_str(), code.c_str());
        ::MessageBox(m_hWnd, text.c_str(), "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // Without a list window the entry is still kept, and OnInitDialog shows it when the page is
    // created.
    if (!m_list.m_hWnd)
        return;
    FillRows();
    // New entries go to the end of the vector, so the last row is the one just added.
    const int last = m_list.GetItemCount() - 1;
    m_list.SetItemState(last, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_list.EnsureVisible(last, FALSE);
    EnableButtons();
}

// Returns an index valid for m_entries, or -1 after telling the user to select a stock, so callers
// need no message of their own.
int CHQAlarmSetPageStock::SelectedRow()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || size_t(row) >= m_entries.size()) {
        ::MessageBox(m_hWnd, "请先选择一支股票!", "提示", MB_OK | MB_ICONWARNING);
        return -1;
    }
    return row;
}

void CHQAlarmSetPageStock::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_entries.erase(m_entries.begin() + row);
    FillRows();
    EnableButtons();
}

void CHQAlarmSetPageStock::OnEdit()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The dialog holds a reference to this element and writes to it on OK, so m_entries must not
    // be resized while the dialog is open.
    CDlgHQAlarmParam dialog(m_entries[size_t(row)], this);
    if (dialog.DoModal() != IDOK)
        return;
    FillRows();
    // FillRows deleted the rows and the selection with them, so the edited row is selected again.
    m_list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_list.SetFocus();
}

void CHQAlarmSetPageStock::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnEdit();
}

void CHQAlarmSetPageStock::OnClearAll()
{
    if (::MessageBox(m_hWnd, "真的清空所有股票吗?", "确认", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    m_entries.clear();
    FillRows();
    EnableButtons();
}

// Kept in the page until OnOK writes it to the shared flag, so cancelling leaves that flag as it
// was.
void CHQAlarmSetPageStock::OnPopUp() { m_popUp = IsDlgButtonChecked(IDC_ALARM_POPUP) ? 1 : 0; }

// Passes a key message to the active page frame and returns whether it was taken. The request
// lives on the stack, which works because SendMessage returns after the frame has handled it.
// Without a frame the result is false and the key goes on to normal handling.
bool CHQAlarmSetPageStock::OfferToWizard(MSG* message)
{
    const auto& active = GetBarServices().activePageFrame;
    CWnd* frame = active ? active() : nullptr;
    if (!frame)
        return false;
    KeyboardWizardRequest request{this, message};
    return frame->SendMessage(g_msgCompileData, kCompileDataKeyboardWizard, reinterpret_cast<LPARAM>(&request)) != 0;
}

BOOL CHQAlarmSetPageStock::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && OfferToWizard(pMsg))
        return TRUE;
    return CQuorPropertyPage::PreTranslateMessage(pMsg);
}

// Adds no entry itself; a security reaches the list when OnCompileDragData receives it.
void CHQAlarmSetPageStock::OnAdd()
{
    // A character message without a character opens the wizard empty.
    MSG empty{};
    empty.hwnd = m_hWnd;
    empty.message = WM_CHAR;
    OfferToWizard(&empty);
}

LRESULT CHQAlarmSetPageStock::OnCompileDragData(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    const StockCodeInfo* stock = record ? GetStock(&record->stock, true) : nullptr;
    // A missing record or an unknown security answers -1. A found one answers 1, even if AddStock
    // refuses it as a duplicate.
    if (!stock)
        return -1;
    AddStock(stock);
    m_list.SetFocus();
    return 1;
}

void CHQAlarmSetPageStock::OnOK()
{
    // Without an engine there is nowhere to store the list, so the error is logged and the base
    // OnOK is not reached.
    if (!m_pEngine) {
        ReportStockPageError(__LINE__, "设置数据错误");
        return;
    }
    try {
        m_pEngine->m_entries = m_entries;
    } catch (const std::bad_alloc&) {
        ReportStockPageError(__LINE__, "分配内存错误");
        return;
    }
    // The entries and the flag are both handed over before Save is called.
    AlarmPopUpFlag() = m_popUp;
    // Saved at once, so the file never keeps the old watch list until exit.
    m_pEngine->Save();
    CQuorPropertyPage::OnOK();
}

BEGIN_MESSAGE_MAP(CHQAlarmSetPageStock, CQuorPropertyPage)
    ON_COMMAND(IDC_ALARM_ADD, &CHQAlarmSetPageStock::OnAdd)
    ON_COMMAND(IDC_ALARM_DELETE, &CHQAlarmSetPageStock::OnDelete)
    ON_COMMAND(IDC_ALARM_EDIT, &CHQAlarmSetPageStock::OnEdit)
    ON_COMMAND(IDC_ALARM_CLEAR_STOCKS, &CHQAlarmSetPageStock::OnClearAll)
    ON_COMMAND(IDC_ALARM_POPUP, &CHQAlarmSetPageStock::OnPopUp)
    ON_NOTIFY(NM_DBLCLK, IDC_ALARM_LIST, &CHQAlarmSetPageStock::OnListDoubleClick)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CHQAlarmSetPageStock::OnCompileDragData)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- break prices
CDlgHQAlarmParam::CDlgHQAlarmParam(QuoteAlarmEntry& entry, CWnd* pParent)
    : CQuorBaseDialog(IDD_ALARM_PARAM, pParent), m_upper(entry.upperBreak), m_lower(entry.lowerBreak), m_entry(entry)
{
    RegisterAlarmResources();
}

BOOL CDlgHQAlarmParam::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetDlgItemText(IDC_ALARM_PARAM_UPPER, kx::Format("%.3f", m_upper).c_str());
    SetDlgItemText(IDC_ALARM_PARAM_LOWER, kx::Format("%.3f", m_lower).c_str());
    // If the stock is not found the name is left blank, but the code still comes from the entry.
    const StockCodeInfo* stock = GetStock(&m_entry.code, true);
    const std::string name = AlarmStockName(stock);
    SetDlgItemText(IDC_ALARM_PARAM_STOCK,
                   kx::Format("%s %s", name.c_str(), m_entry.code.GetCodeString().c_str()).c_str());
    return TRUE;
}

bool CDlgHQAlarmParam::ReadPrice(UINT edit, const char* invalid, const char* negative, double& price)
{
    std::string text;
    GetDlgItemText(int(edit), text);
    // Cuts leading blanks, and empties a text made of blanks alone; a trailing blank stays and is
    // refused as not a number.
    text.erase(0, text.find_first_not_of(" \t") == std::string::npos ? text.size() : text.find_first_not_of(" \t"));
    // The format is checked before the sign: "1.2.3" gets the invalid message, "-1" the negative
    // one. After a refusal price keeps its old value.
    const char* refusal = !IsAlarmNumberText(text) ? invalid : (!text.empty() && text[0] == '-') ? negative : nullptr;
    if (refusal) {
        ::MessageBox(m_hWnd, refusal, "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    // An empty text reads as 0.
    price = std::strtod(text.c_str(), nullptr);
    return true;
}

void CDlgHQAlarmParam::OnOK()
{
    // The upper price is checked first, and if it is refused the lower one is not read, so one
    // message appears at a time.
    if (!ReadPrice(IDC_ALARM_PARAM_UPPER, "上破价输入不合法!", "上破价不能小于0,请重新输入!", m_upper) ||
        !ReadPrice(IDC_ALARM_PARAM_LOWER, "下破价输入不合法!", "下破价不能小于0,请重新输入!", m_lower))
        return;
    // The entry is written after both texts have passed, so a refused price never leaves it half
    // changed.
    m_entry.upperBreak = m_upper;
    m_entry.lowerBreak = m_lower;
    CQuorBaseDialog::OnOK();
}
