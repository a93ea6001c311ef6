#include "UpdatePanHouData.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Resources.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

IMPLEMENT_DYNAMIC(CUpdatePanHouData, CQuorBaseDialog)
IMPLEMENT_DYNAMIC(CSrvManager, CQuorBaseDialog)

namespace serverdata {

enum : UINT {
    kCorrectionTemplate = 30862, kCode = 10036, kDate = 10132, kOpen = 1158, kHigh = 1159, kLow = 1160,
    kClose = 1161, kVolume = 1162, kAmount = 1163, kSubmit = 1017, kClear = 1016,
    kManagerTemplate = 10198,
};

// The seven value fields in the order of CUpdatePanHouData::m_fields.
constexpr UINT kFieldIds[] = {kDate, kOpen, kHigh, kLow, kClose, kVolume, kAmount};

// The back-office buttons, none with an action yet.
struct ManagerButton {
    UINT id;
    const char* text;
};
constexpr ManagerButton kManagerButtons[] = {
    {10068, "数据下载/服务器补线"}, {10067, "配置排名列数据"}, {10070, "公告信息发布"},
    {10066, "后台程序运行报告"},    {28694, "专家信息发布"},   {10073, "在线用户管理"},
    {28693, "信息地雷"},            {10069, "服务器数据监控"}, {10065, "用户管理"},
    {10064, "下载用户反馈意见"},    {28860, "板块维护"},       {10074, "板块指数维护"},
    {10071, "通讯设置"},            {10072, "连接..."},        {10352, "帮助"},
};

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

int32_t Truncated(double value) { return int32_t(value); }

KxDialogResource CorrectionTemplate()
{
    KxDialogResource d;
    d.id = kCorrectionTemplate;
    d.caption = "修改服务器数据";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 200;
    d.cy = 171;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    struct Row {
        const char* label;
        UINT id;
    };
    const Row rows[] = {{"代码：", kCode}, {"日期：", kDate},  {"开盘：", kOpen},     {"最高：", kHigh},
                        {"最低：", kLow},  {"收盘：", kClose}, {"成交量：", kVolume}, {"成交额：", kAmount}};
    short y = 8;
    for (const Row& row : rows) {
        d.items.push_back({"Static", 0xFFFF, row.label, 8, short(y + 2), 40, 10, child | SS_RIGHT, 0});
        d.items.push_back({"Edit", row.id, "", 52, y, row.id == kCode ? short(140) : short(80), 12, edit, 0});
        y = short(y + (row.id == kDate ? 28 : 15));
    }
    d.items.push_back({"Static", 0xFFFF, "格式：yyyymmdd,如：20060412", 52, 38, 140, 10, child, 0});
    d.items.push_back({"Button", kSubmit, "修改到服务器", 8, 150, 60, 14, button, 0});
    d.items.push_back({"Button", kClear, "清空数据", 74, 150, 56, 14, button, 0});
    d.items.push_back({"Button", IDCANCEL, "退出 ", 136, 150, 56, 14, button, 0});
    return d;
}

KxDialogResource ManagerTemplate()
{
    KxDialogResource d;
    d.id = kManagerTemplate;
    d.caption = "后台系统管理/操作";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 306;
    d.cy = 190;
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    for (size_t i = 0; i < std::size(kManagerButtons); ++i) {
        const auto column = short(i % 3), line = short(i / 3);
        d.items.push_back({"Button", kManagerButtons[i].id, kManagerButtons[i].text, short(10 + 98 * column),
                           short(10 + 26 * line), 90, 18, button, 0});
    }
    d.items.push_back({"Button", IDOK, "确定", 150, 166, 70, 16, button | BS_DEFPUSHBUTTON, 0});
    d.items.push_back({"Button", IDCANCEL, "取消", 226, 166, 70, 16, button, 0});
    return d;
}

}  // namespace serverdata

void RegisterServerDataResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {serverdata::CorrectionTemplate(), serverdata::ManagerTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

DayRecord BuildCorrectionDayRecord(const DayBarTexts& texts, int priceUnit)
{
    using serverdata::Number;
    using serverdata::Truncated;
    DayRecord record;
    std::memset(&record, 0, sizeof record);
    record.date = int32_t(std::strtol(texts.date.c_str(), nullptr, 10));
    record.open = Truncated(Number(texts.open) * priceUnit);
    record.high = Truncated(Number(texts.high) * priceUnit);
    record.low = Truncated(Number(texts.low) * priceUnit);
    record.close = Truncated(Number(texts.close) * priceUnit);
    record.amount = Truncated(Number(texts.amount) * 0.001);
    record.volume = uint32_t(Truncated(Number(texts.volume)));
    return record;
}

BEGIN_MESSAGE_MAP(CUpdatePanHouData, CQuorBaseDialog)
    ON_COMMAND(serverdata::kSubmit, &CUpdatePanHouData::OnSubmit)
    ON_COMMAND(serverdata::kClear, &CUpdatePanHouData::OnClearFields)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CUpdatePanHouData::OnDragData)
END_MESSAGE_MAP()

CUpdatePanHouData::CUpdatePanHouData(DayRecordSubmitter* submitter, CUpdatePanHouData** ownerSlot, int periodKind,
                                     CWnd* parent)
    : CQuorBaseDialog(serverdata::kCorrectionTemplate, parent),
      m_submitter(submitter),
      m_ppOwnerSlot(ownerSlot),
      m_periodKind(periodKind)
{
    RegisterServerDataResources();
    if (m_ppOwnerSlot)
        *m_ppOwnerSlot = this;
    if (Create(serverdata::kCorrectionTemplate, parent))
        ShowWindow(SW_SHOW);
}

BOOL CUpdatePanHouData::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_codeEdit.SubclassDlgItem(serverdata::kCode, this);
    for (size_t i = 0; i < std::size(m_fields); ++i)
        m_fields[i].SubclassDlgItem(serverdata::kFieldIds[i], this);
    return TRUE;
}

// Typing a code in the code edit goes to the keyboard wizard, whose answer
// comes back as "Compile Drag Data".
BOOL CUpdatePanHouData::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR;
    if (key && pMsg->wParam != VK_SPACE && pMsg->hwnd == m_codeEdit.m_hWnd) {
        const auto& active = GetBarServices().activePageFrame;
        KeyboardWizardRequest request{this, pMsg};
        if (CWnd* frame = active ? active() : nullptr;
            frame && frame->SendMessage(g_msgCompileData, kCompileDataKeyboardWizard, reinterpret_cast<LPARAM>(&request)))
            return TRUE;
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CUpdatePanHouData::OnCancel()
{
    DestroyWindow();
}

void CUpdatePanHouData::PostNcDestroy()
{
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this)
        *m_ppOwnerSlot = nullptr;
    delete this;
}

void CUpdatePanHouData::OnSubmit()
{
    if (m_stock.code.GetCodeString().empty()) {
        m_codeEdit.SetFocus();
        return;
    }
    DayBarTexts texts;
    std::string* const fields[] = {&texts.date, &texts.open,   &texts.high,  &texts.low,
                                   &texts.close, &texts.volume, &texts.amount};
    for (size_t i = 0; i < std::size(fields); ++i)
        m_fields[i].GetWindowText(*fields[i]);
    const DayRecord record = BuildCorrectionDayRecord(texts, GetStockPriceUnit(&m_stock.code));
    if (m_submitter)
        m_submitter->SubmitDayRecords(m_periodKind, m_stock.code, &record, 1);
}

void CUpdatePanHouData::OnClearFields()
{
    for (CQuorEdit& field : m_fields)
        field.SetWindowText("");
}

LRESULT CUpdatePanHouData::OnDragData(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    const StockCodeInfo* stock = record ? GetStock(&record->stock, false) : nullptr;
    if (!stock)
        return 0;
    m_stock.CopyFrom(stock);
    m_codeEdit.SetWindowText((m_stock.code.GetCodeString() + "-" + m_stock.GetName()).c_str());
    m_codeEdit.SetFocus();
    return 1;
}

BEGIN_MESSAGE_MAP(CSrvManager, CQuorBaseDialog)
    ON_COMMAND_RANGE(10064, 10074, &CSrvManager::OnInertButton)
    ON_COMMAND_RANGE(28693, 28694, &CSrvManager::OnInertButton)
    ON_COMMAND_RANGE(28860, 28860, &CSrvManager::OnInertButton)
    ON_COMMAND_RANGE(10352, 10352, &CSrvManager::OnInertButton)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CSrvManager::OnCommData)
END_MESSAGE_MAP()

CSrvManager::CSrvManager(CWnd* parent) : CQuorBaseDialog(serverdata::kManagerTemplate, parent)
{
    RegisterServerDataResources();
}

void CSrvManager::OnInertButton(UINT) {}

LRESULT CSrvManager::OnCommData(WPARAM, LPARAM) { return 1; }
