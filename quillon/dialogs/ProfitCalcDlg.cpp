/*
 * Keeps a book of trades per security and shows its realised and floating profit. A typed trade
 * goes through ApplyTrade, which changes a copy of the item, writes it back to the book and its
 * list row, and asks for a quote. Quote answers arrive later in OnCommData, which updates the
 * floating profit and the total. Two pairs must stay in step by index: m_book.items with the rows
 * of the list, and m_securities with the lines of the combo box. The tax rate is kept in the
 * profile between sessions, while whole books are loaded from and saved to history files.
 */
#include "ProfitCalcDlg.h"

#include "ProfitCalcQuotes.h"
#include "TaxDlg.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>

#include <commlet/Commlet.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/FileDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Resources.h>
#include <kxplat/Time.h>
#include <kxplat/WidgetWindow.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace profitcalc {

enum : UINT {
    kTemplate = 30860,
    kLoad = 1000, kSave = 1001, kSaveAs = 1002, kAppendAmount = 1003, kAppend = 1004, kCapital = 1031,
    kRemaining = 1032, kRateButton = 10349, kRateText = 1033, kBookList = 10158, kChoose = 10003,
    kSecurities = 1020, kPrice = 1027, kQuantity = 1034, kBuySide = 1028, kSellSide = 10324, kTotal = 1012,
    kResult = 1036, kBook = 10009, kRemove = 1017, kClear = 1018, kExit = 10081,
};

constexpr const char* kCaption = "浮动盈亏计算器";
constexpr const char* kNoticeTitle = "提示";
constexpr const char* kHistoryFilter = "计算历史文件 (*.ykh)|*.ykh||";
constexpr const char* kHistoryExtension = "ykh";
constexpr const char* kDefaultRate = "10";
// Nine characters give at most 999999999, which fits a 32-bit long, so the strtol in OnAppend
// cannot overflow.
constexpr size_t kAppendMaxChars = 9;
constexpr int kRequestConnectionKind = 1;

// Enter clicks these when one of them has the focus.
constexpr UINT kEnterButtons[] = {kLoad, kSave, kSaveAs, kAppend, kTotal, kRemove, kClear, kChoose, kBook, kExit,
                                  kRateButton};

struct Column {
    const char* title;
    int width;
};
// WriteRow puts the texts of RowTexts into the columns by position, so the order here has to match
// the order there.
constexpr Column kColumns[] = {{"代码", 60},   {"名称", 60}, {"买入价", 60}, {"数量", 60},    {"卖出价", 60},
                               {"数量", 60},   {"时间", 80}, {"盈亏", 60},   {"浮动盈亏", 60}};

// A null result means that there is nothing to tell the user; ApplyTrade then gives up without a
// message box.
const char* RefusalText(BookingRefusal refusal)
{
    switch (refusal) {
    case BookingRefusal::NoTrades:
        return "不存在交易数据！";
    case BookingRefusal::ShortOfBuys:
        return "请正确填写交易数据，买入数量不足卖出！";
    default:
        return nullptr;
    }
}

std::string TodayText()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", now.wYear, now.wMonth, now.wDay);
    return text;
}

KxDialogResource CalculatorTemplate()
{
    KxDialogResource d;
    d.id = kTemplate;
    d.caption = kCaption;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER;
    d.fontFace = "宋体";
    d.cx = 390;
    d.cy = 230;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD label = child | SS_LEFT;
    const DWORD value = child | SS_LEFT | SS_SUNKEN;
    // WS_GROUP on the buy button and again on the button after the sell button encloses the two
    // radio buttons. DDX_Radio counts within that group, so m_side is 0 for buy and 1 for sell.
    // The combo box does not sort, which keeps its lines in the order of m_securities.
    d.items = {
        {"Button", kLoad, "&L 调入", 6, 6, 44, 14, button, 0},
        {"Button", kSave, "&S 保存", 54, 6, 44, 14, button, 0},
        {"Button", kSaveAs, "另存为", 102, 6, 44, 14, button, 0},
        {"Static", 0xFFFF, "总资金:", 160, 9, 30, 10, label, 0},
        {"Static", kCapital, "", 192, 7, 76, 12, value, 0},
        {"Static", 0xFFFF, "剩余:", 276, 9, 22, 10, label, 0},
        {"Static", kRemaining, "", 300, 7, 84, 12, value, 0},
        {"Edit", kAppendAmount, "", 6, 24, 92, 13, edit, 0},
        {"Button", kAppend, "追加>>", 102, 24, 44, 14, button, 0},
        {"Button", kRateButton, "税率:", 160, 24, 30, 14, button, 0},
        {"Static", kRateText, "", 192, 26, 76, 12, value, 0},
        {"SysListView32", kBookList, "", 6, 42, 378, 118,
         child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
        {"Button", kChoose, "&F 选择>>", 6, 166, 48, 14, button, 0},
        {"ComboBox", kSecurities, "", 58, 166, 110, 120, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
        {"Static", 0xFFFF, "可用鼠标精灵操作", 176, 169, 80, 10, label, 0},
        {"Static", 0xFFFF, "价格:", 6, 187, 24, 10, label, 0},
        {"Edit", kPrice, "", 32, 185, 58, 13, edit, 0},
        {"Static", 0xFFFF, "数量:", 98, 187, 24, 10, label, 0},
        {"Edit", kQuantity, "", 124, 185, 58, 13, edit, 0},
        {"Button", kBuySide, "买", 192, 186, 26, 12, child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {"Button", kSellSide, "卖", 222, 186, 26, 12, child | BS_AUTORADIOBUTTON, 0},
        {"Button", kBook, "&A 加入", 6, 206, 44, 14, child | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0},
        {"Button", kRemove, "&K 减出", 54, 206, 44, 14, button, 0},
        {"Button", kClear, "&D 清除", 102, 206, 44, 14, button, 0},
        {"Button", kTotal, "&C 计算>>", 150, 206, 48, 14, button, 0},
        {"Static", 0xFFFF, "盈亏/浮动盈亏", 204, 209, 54, 10, label, 0},
        {"Static", kResult, "", 260, 207, 70, 12, value, 0},
        {"Static", 0xFFFF, "元", 333, 209, 10, 10, label, 0},
        {"Button", kExit, "退出", 346, 206, 38, 14, button, 0},
    };
    return d;
}

}  // namespace profitcalc

void RegisterProfitCalcResources()
{
    // Registered by address, so the table must be static; the flag below limits the registration
    // to one run.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {profitcalc::CalculatorTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

BEGIN_MESSAGE_MAP(CProfitCalcDlg, CQuorBaseDialog)
    ON_COMMAND(profitcalc::kLoad, &CProfitCalcDlg::OnLoad)
    ON_COMMAND(profitcalc::kSave, &CProfitCalcDlg::OnSave)
    ON_COMMAND(profitcalc::kSaveAs, &CProfitCalcDlg::OnSaveAs)
    ON_COMMAND(profitcalc::kAppend, &CProfitCalcDlg::OnAppend)
    ON_COMMAND(profitcalc::kRateButton, &CProfitCalcDlg::OnRate)
    ON_COMMAND(profitcalc::kTotal, &CProfitCalcDlg::OnTotal)
    ON_COMMAND(profitcalc::kBook, &CProfitCalcDlg::OnBook)
    ON_COMMAND(profitcalc::kRemove, &CProfitCalcDlg::OnRemove)
    ON_COMMAND(profitcalc::kClear, &CProfitCalcDlg::OnClear)
    ON_COMMAND(profitcalc::kChoose, &CProfitCalcDlg::OnChoose)
    ON_COMMAND(profitcalc::kExit, &CProfitCalcDlg::OnCancel)
    ON_CONTROL(CBN_SELCHANGE, profitcalc::kSecurities, &CProfitCalcDlg::OnSecurityChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, profitcalc::kBookList, &CProfitCalcDlg::OnBookRowChanged)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CProfitCalcDlg::OnDragData)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CProfitCalcDlg::OnCommData)
END_MESSAGE_MAP()

std::function<int(const void* packet, int length)>& CProfitCalcDlg::QuoteRequestSender()
{
    // Until a sender is assigned through this reference, RequestQuotes builds its packet and drops
    // it.
    static std::function<int(const void* packet, int length)> sender;
    return sender;
}

CProfitCalcDlg::CProfitCalcDlg(CWnd* pParent) : CQuorBaseDialog(profitcalc::kTemplate, pParent)
{
    RegisterProfitCalcResources();
}

void CProfitCalcDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace profitcalc;
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSecurities, m_securityCombo);
    DDX_Control(pDX, kBookList, m_bookList);
    DDX_Text(pDX, kAppendAmount, m_appendText);
    // Capital, remaining cash and the rate text are exchanged in both directions, though they are
    // shown in static controls. UpdateData(TRUE) reads them back from the window, so a change to
    // these members must be followed by ShowFields, or the next read brings back the old value.
    DDX_Text(pDX, kCapital, m_book.capital);
    DDX_Text(pDX, kRemaining, m_book.remaining);
    DDX_Text(pDX, kRateText, m_rateText);
    DDX_Text(pDX, kPrice, m_price);
    DDX_Text(pDX, kQuantity, m_quantity);
    DDX_Radio(pDX, kBuySide, m_side);
    DDX_Text(pDX, kResult, m_resultText);
}

BOOL CProfitCalcDlg::OnInitDialog()
{
    using namespace profitcalc;
    CQuorBaseDialog::OnInitDialog();
    // Asks for communication data to be sent to this window; OnDestroy withdraws the request.
    if (const auto& listen = GetBarServices().commDataWindow)
        listen(m_hWnd, true);
    m_bookList.SetExtendedStyle(m_bookList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_bookList.DeleteAllItems();
    // Deletes the first column until the call fails because none is left.
    while (m_bookList.DeleteColumn(0)) {
    }
    for (size_t i = 0; i < std::size(kColumns); ++i)
        m_bookList.InsertColumn(int(i), kColumns[i].title, LVCFMT_LEFT, kColumns[i].width);
    FillBookList();
    // The edit field stops at the length that OnAppend accepts.
    if (auto* edit = GetDlgItem(kAppendAmount))
        edit->SendMessage(EM_LIMITTEXT, kAppendMaxChars);
    if (CWinApp* app = AfxGetApp()) {
        const std::string stored = app->GetProfileString(kProfileSection, kRateKey, "");
        // On first use the default is written to the profile and also taken as the current rate. A
        // stored text that is not a number gives 0 through strtod.
        if (stored.empty())
            app->WriteProfileString(kProfileSection, kRateKey, kDefaultRate);
        m_book.ratePerMille = float(std::strtod(stored.empty() ? kDefaultRate : stored.c_str(), nullptr));
    }
    // ShowRate only sets the text member; ShowFields then brings it to the window, so the order
    // matters.
    ShowRate();
    ShowFields();
    return TRUE;
}

void CProfitCalcDlg::OnDestroy()
{
    // Both steps come before the base call: the window handle is still needed here, and the rate
    // in use at closing is stored for the next session.
    if (const auto& listen = GetBarServices().commDataWindow)
        listen(m_hWnd, false);
    if (CWinApp* app = AfxGetApp()) {
        char rate[64];
        std::snprintf(rate, sizeof rate, "%f", double(m_book.ratePerMille));
        app->WriteProfileString(kProfileSection, kRateKey, rate);
    }
    CQuorBaseDialog::OnDestroy();
}

void CProfitCalcDlg::ShowFields() { UpdateData(FALSE); }

void CProfitCalcDlg::ShowRate() { m_rateText = ProfitRateText(m_book.ratePerMille); }

void CProfitCalcDlg::ShowResult()
{
    m_resultText = m_book.ResultText();
    // Writes this one control instead of calling ShowFields, because quotes can arrive while the
    // user is typing and a full exchange would overwrite a half-entered price or quantity.
    SetDlgItemText(int(profitcalc::kResult), m_resultText.c_str());
}

void CProfitCalcDlg::FillBookList()
{
    // Rebuilds all rows, so that row n shows item n again after items were removed or loaded.
    m_bookList.DeleteAllItems();
    for (size_t row = 0; row < m_book.items.size(); ++row) {
        m_bookList.InsertItem(int(row), m_book.items[row].codeText.c_str());
        WriteRow(int(row));
    }
}

// The row must already exist in the list and have an item at the same index.
void CProfitCalcDlg::WriteRow(int row)
{
    const std::vector<std::string> texts = m_book.items[size_t(row)].RowTexts();
    for (size_t column = 0; column < texts.size(); ++column)
        m_bookList.SetItemText(row, int(column), texts[column].c_str());
}

void CProfitCalcDlg::SetCaptionFor(const std::string& line)
{
    SetWindowText((std::string(profitcalc::kCaption) + " [ " + line + " ] ").c_str());
}

// Books or takes back the typed fill, or only recalculates an existing item. With recompute set,
// index names the item and the input fields are not read; otherwise index is replaced by a search
// for the selected security. The add flag chooses between booking and taking back. The result is
// false when nothing was changed.
bool CProfitCalcDlg::ApplyTrade(bool add, bool recompute, int index)
{
    using namespace profitcalc;
    const auto refuse = [this](const char* text) {
        ::MessageBox(m_hWnd, text, kNoticeTitle, MB_OK);
        return false;
    };
    int found = index;
    ProfitCalcItem working;
    StockCode requestCode{};
    if (recompute) {
        if (index < 0 || size_t(index) >= m_book.items.size())
            return false;
        // A copy is changed here, and in the branch below as well, so a refusal on the way leaves
        // the book as it was.
        working = m_book.items[size_t(index)];
        requestCode = working.code;
    } else {
        if (!UpdateData(TRUE))
            return false;
        // The combo line is also the index into m_securities.
        const int line = m_securityCombo.GetCurSel();
        if (line < 0 || size_t(line) >= m_securities.size())
            return refuse("请选择证券代码！");
        // Written as a negation so that a price that is not a number is refused too.
        if (!(m_price > 0))
            return refuse("请输入价格！");
        if (m_quantity <= 0)
            return refuse("请输入数字！");
        const Security& security = m_securities[size_t(line)];
        const std::string codeText = GetCodeText(*security.stock);
        // Items are told apart by their code text, so a further trade in the same security joins
        // its existing row.
        found = m_book.FindItem(codeText);
        requestCode = security.code;
        if (found >= 0) {
            working = m_book.items[size_t(found)];
        } else {
            working.codeText = codeText;
            working.name = security.stock->GetName();
            working.code = security.code;
            // The date is set only for a new item; later trades leave it unchanged.
            working.date = TodayText();
        }
        const BookingRefusal refusal = BookFill(working, found >= 0, m_side, add, ProfitFill{m_price, m_quantity});
        if (refusal != BookingRefusal::None)
            return RefusalText(refusal) ? refuse(RefusalText(refusal)) : false;
        // The fills of the chosen side have changed, so its figures are recalculated before the
        // profit below is taken from them.
        RecomputeSide(working, m_side);
    }
    // Both ways meet here, which is how a new tax rate reaches items whose fills did not change.
    working.realised = RealisedProfit(working, m_book.ratePerMille);
    RequestQuotes(&requestCode, 1);

    if (found < 0) {
        // A new security enters the book only with something bought.
        if (working.bought > 0) {
            m_book.items.push_back(std::move(working));
            const int row = int(m_book.items.size()) - 1;
            m_bookList.InsertItem(row, m_book.items.back().codeText.c_str());
            WriteRow(row);
        }
    } else if (!add && (working.bought < 0 || working.sold < 0 || (working.bought == 0 && working.sold == 0))) {
        m_book.items.erase(m_book.items.begin() + found);
        FillBookList();
    } else {
        m_book.items[size_t(found)] = std::move(working);
        WriteRow(found);
    }
    // Derived again from the whole book instead of adjusted by this trade, then shown at once so
    // that the next UpdateData(TRUE) reads the new value.
    m_book.remaining = m_book.RemainingCash();
    ShowFields();
    return true;
}

// The caller must set m_currentCode to the stock's code first, because a new entry stores it. A
// stock already listed, recognised by its pointer, is only selected. A null stock is ignored.
void CProfitCalcDlg::AddSecurity(StockCodeInfo* stock)
{
    if (!stock)
        return;
    const std::string line = GetCodeText(*stock) + " " + stock->GetName();
    auto known = std::find_if(m_securities.begin(), m_securities.end(),
                              [stock](const Security& security) { return security.stock == stock; });
    if (known == m_securities.end()) {
        m_securities.push_back({stock, m_currentCode});
        m_securityCombo.AddString(line.c_str());
        // The push_back may have moved the elements, so the iterator is taken anew.
        known = m_securities.end() - 1;
    }
    m_securityCombo.SetCurSel(int(known - m_securities.begin()));
    SetCaptionFor(line);
}

void CProfitCalcDlg::RequestQuotes(const StockCode* codes, int count)
{
    // Covers the empty book in OnTotal, where the count is 0 and the pointer may be null.
    if (!codes || count < 1)
        return;
    const std::vector<uint8_t> packet = BuildProfitQuoteRequest(std::vector<StockCode>(codes, codes + count));
    if (const auto& send = QuoteRequestSender())
        send(packet.data(), int(packet.size()));
}

void CProfitCalcDlg::OnOK()
{
    // Enter arrives here and does not close the dialog. On one of the listed buttons it acts as a
    // click; elsewhere, as in the price or quantity field, it books the trade. Focus outside the
    // dialog gives id 0, which is not in the list.
    CWnd* focus = GetFocus();
    const UINT id = focus && ::IsChild(m_hWnd, focus->m_hWnd) ? UINT(focus->GetDlgCtrlID()) : 0;
    if (std::find(std::begin(profitcalc::kEnterButtons), std::end(profitcalc::kEnterButtons), id) !=
        std::end(profitcalc::kEnterButtons)) {
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return;
    }
    ApplyTrade(true, false, -1);
}

void CProfitCalcDlg::OnBook() { ApplyTrade(true, false, -1); }

void CProfitCalcDlg::OnRemove() { ApplyTrade(false, false, -1); }

void CProfitCalcDlg::OnAppend()
{
    if (!UpdateData(TRUE))
        return;
    if (m_appendText.size() <= profitcalc::kAppendMaxChars) {
        // Capital and remaining cash move by the same amount: 10000 and 4000 with 500 appended
        // become 10500 and 4500. Text without a number counts as 0, and a minus sign takes money
        // out.
        const double amount = double(std::strtol(m_appendText.c_str(), nullptr, 10));
        m_book.capital += amount;
        m_book.remaining += amount;
    }
    ShowFields();
}

void CProfitCalcDlg::OnRate()
{
    CTaxDlg rate(this);
    rate.m_fRate = m_book.ratePerMille;
    if (rate.DoModal() != IDOK)
        return;
    m_book.ratePerMille = rate.m_fRate;
    ShowRate();
    ShowFields();
    // Every item's realised profit depends on the rate. Recalculating with add set never erases an
    // item, so the index stays valid throughout the loop.
    for (size_t i = 0; i < m_book.items.size(); ++i)
        ApplyTrade(true, true, int(i));
}

void CProfitCalcDlg::OnTotal()
{
    std::vector<StockCode> codes;
    for (const ProfitCalcItem& item : m_book.items)
        codes.push_back(item.code);
    // The total is shown at once from the last known floating profits; OnCommData shows it again
    // when the quotes arrive.
    RequestQuotes(codes.data(), int(codes.size()));
    ShowResult();
}

void CProfitCalcDlg::OnClear()
{
    // Items and rows are emptied together to keep their indexes matched. The securities in the
    // combo box stay, so new trades can be entered straight away.
    m_book.items.clear();
    m_bookList.DeleteAllItems();
    m_appendText.clear();
    m_price = 0;
    m_quantity = 0;
    m_resultText.clear();
    ShowFields();
}

void CProfitCalcDlg::OnChoose()
{
    // A character message without a character opens the wizard empty.
    MSG empty{};
    empty.hwnd = m_securityCombo.m_hWnd;
    empty.message = WM_CHAR;
    OfferToKeyboardWizard(&empty);
}

bool CProfitCalcDlg::OfferToKeyboardWizard(MSG* message)
{
    const auto& active = GetBarServices().activePageFrame;
    CWnd* frame = active ? active() : nullptr;
    // Without a page frame the message is not taken, and PreTranslateMessage lets it go its usual
    // way.
    if (!frame)
        return false;
    KeyboardWizardRequest request{this, message};
    return frame->SendMessage(g_msgCompileData, kCompileDataKeyboardWizard, reinterpret_cast<LPARAM>(&request)) != 0;
}

BOOL CProfitCalcDlg::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR;
    const HWND combo = m_securityCombo.m_hWnd;
    // The handle is tested first because messages can pass through before DoDataExchange has
    // attached the combo box. Keys for its child windows count as well.
    if (key && combo && (pMsg->hwnd == combo || ::IsChild(combo, pMsg->hwnd)) && OfferToKeyboardWizard(pMsg))
        return TRUE;
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CProfitCalcDlg::OnDragData(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (!record)
        return 0;
    // Has to come before AddSecurity, which stores m_currentCode with a new entry.
    m_currentCode = record->stock;
    AddSecurity(GetStock(&m_currentCode, true));
    m_securityCombo.SetFocus();
    return 1;
}

void CProfitCalcDlg::OnSecurityChanged()
{
    std::string line;
    if (const int selected = m_securityCombo.GetCurSel(); selected >= 0) {
        m_securityCombo.GetLBText(selected, line);
        SetCaptionFor(line);
    }
}

void CProfitCalcDlg::OnBookRowChanged(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    // The notice comes for every change of state; only a row going from unselected to selected
    // matters.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED))
        return;
    const std::string codeText = m_bookList.GetItemText(change->iItem, 0);
    for (size_t line = 0; line < m_securities.size(); ++line) {
        if (GetCodeText(*m_securities[line].stock) != codeText)
            continue;
        m_securityCombo.SetCurSel(int(line));
        // SetCurSel sends no CBN_SELCHANGE, so the caption is updated by a direct call. A code
        // that is not in the combo box leaves selection and caption alone.
        OnSecurityChanged();
        return;
    }
}

LRESULT CProfitCalcDlg::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // Only a completed receipt with data is read; anything else returns 0, as does data without a
    // quote.
    if (!notify || notify->kind != kNotifyReceived || notify->event != kEventComplete || !notify->data ||
        notify->currentLength <= 0)
        return 0;
    bool taken = false;
    // Called for each quote found. Quotes for codes outside the book change nothing, and the loop
    // goes on after a match so that all rows with the code are updated.
    const auto price = [this](const StockCode& code, int32_t current) {
        for (size_t row = 0; row < m_book.items.size(); ++row) {
            if (!(m_book.items[row].code == code))
                continue;
            m_book.items[row].floating = FloatingProfit(m_book.items[row], current);
            WriteRow(int(row));
        }
    };
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength,
                  [&](const uint8_t* answer, int length) { taken |= ForEachProfitQuote(answer, size_t(length), price); });
    if (!taken)
        return 0;
    ShowResult();
    return 1;
}

std::string CProfitCalcDlg::AskHistoryPath(bool open)
{
    // Opening demands an existing file, and saving asks before overwriting one. An empty result
    // means the user cancelled.
    const DWORD flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    CFileDialog dialog(open ? TRUE : FALSE, profitcalc::kHistoryExtension, nullptr, flags, profitcalc::kHistoryFilter,
                       this);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

void CProfitCalcDlg::OnLoad()
{
    if (const std::string path = AskHistoryPath(true); !path.empty())
        LoadHistory(path);
}

void CProfitCalcDlg::OnSave()
{
    // Asks for a path only until one is known from an earlier successful load or save.
    const std::string path = m_historyPath.empty() ? AskHistoryPath(false) : m_historyPath;
    if (!path.empty())
        SaveHistory(path);
}

void CProfitCalcDlg::OnSaveAs()
{
    if (const std::string path = AskHistoryPath(false); !path.empty())
        SaveHistory(path);
}

bool CProfitCalcDlg::LoadHistory(const std::string& path)
{
    std::string bytes;
    // Read into a separate book, so that a file that cannot be opened or understood leaves the
    // current book untouched.
    ProfitBook loaded;
    if (!kx::ReadWholeFile(path, bytes) || !ReadProfitBook(bytes, loaded)) {
        ::MessageBox(m_hWnd, "打开文档有误!", profitcalc::kNoticeTitle, MB_OK);
        return false;
    }
    m_historyPath = path;
    m_book = std::move(loaded);
    // List and combo box are cleared together, then filled from the loaded items through
    // AddSecurity. Items whose stock is not found get no line, and the last one found ends up
    // selected and in the caption.
    m_securities.clear();
    m_securityCombo.ResetContent();
    for (const ProfitCalcItem& item : m_book.items) {
        m_currentCode = item.code;
        AddSecurity(GetStock(&m_currentCode, true));
    }
    // The loaded book replaces the rate as well, and OnDestroy will store that rate in the
    // profile.
    ShowRate();
    FillBookList();
    ShowFields();
    return true;
}

bool CProfitCalcDlg::SaveHistory(const std::string& path)
{
    bool written = false;
    // An exception from building the bytes or writing the file ends in the same message as a plain
    // failure.
    try {
        written = kx::ReplaceFileAtomically(path, ProfitBookBytes(m_book));
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) {
        ::MessageBox(m_hWnd, ("保存文档有误!\n" + path).c_str(), profitcalc::kNoticeTitle, MB_OK);
        return false;
    }
    // Remembered only after success, so a failed attempt does not change where the next save goes.
    m_historyPath = path;
    return true;
}
