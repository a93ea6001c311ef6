#include "DlgFuturesSetting.h"

#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Resources.h>

#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDlgFuturesSetting, CQuorBaseDialog)

namespace futuressetting {

enum : UINT {
    kTemplate = 10188,
    kNames = 10042, kMargin = 10036, kFee = 10037, kPerMille = 10307, kPerLot = 10324, kLotSize = 10038,
    kMinProfit = 10039, kMaxLoss = 10040, kT0Fee = 10041, kT0PerMille = 10308, kT0PerLot = 10325,
    kAdd = 3, kDelete = 4,
};

KxDialogResource SettingTemplate()
{
    KxDialogResource d;
    d.id = kTemplate;
    d.caption = "费率设置";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.fontFace = "宋体";
    d.cx = 206;
    d.cy = 142;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD label = child | SS_RIGHT;
    const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    d.items = {
        {"Static", 0xFFFF, "品种：", 8, 12, 50, 10, label, 0},
        {"ComboBox", kNames, "", 60, 10, 80, 100, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 0},
        {"Static", 0xFFFF, "交易保证金：", 8, 30, 50, 10, label, 0},
        {"Edit", kMargin, "", 60, 28, 50, 12, edit, 0},
        {"Static", 0xFFFF, "%", 112, 30, 12, 10, child | SS_LEFT, 0},
        {"Static", 0xFFFF, "交易手续费：", 8, 46, 50, 10, label, 0},
        {"Edit", kFee, "", 60, 44, 50, 12, edit, 0},
        {"Button", kPerMille, "‰", 112, 44, 24, 12, child | WS_TABSTOP | BS_AUTORADIOBUTTON, 0},
        {"Button", kPerLot, "元/手", 138, 44, 34, 12, child | BS_AUTORADIOBUTTON, 0},
        {"Static", 0xFFFF, "每手单位：", 8, 62, 50, 10, label, 0},
        {"Edit", kLotSize, "", 60, 60, 50, 12, edit, 0},
        {"Static", 0xFFFF, "吨", 112, 62, 12, 10, child | SS_LEFT, 0},
        {"Static", 0xFFFF, "最小盈利：", 8, 78, 50, 10, label, 0},
        {"Edit", kMinProfit, "", 60, 76, 50, 12, edit, 0},
        {"Static", 0xFFFF, "%", 112, 78, 12, 10, child | SS_LEFT, 0},
        {"Static", 0xFFFF, "最大止损：", 8, 94, 50, 10, label, 0},
        {"Edit", kMaxLoss, "", 60, 92, 50, 12, edit, 0},
        {"Static", 0xFFFF, "%", 112, 94, 12, 10, child | SS_LEFT, 0},
        {"Edit", kT0Fee, "", 0, 0, 10, 10, WS_CHILD | WS_BORDER, 0},
        {"Button", kT0PerMille, "‰", 0, 0, 10, 10, WS_CHILD | BS_AUTORADIOBUTTON, 0},
        {"Button", kT0PerLot, "元/手", 0, 0, 10, 10, WS_CHILD | BS_AUTORADIOBUTTON, 0},
        {"Button", kAdd, "增加", 150, 10, 48, 14, button, 0},
        {"Button", kDelete, "删除", 150, 28, 48, 14, button, 0},
        {"Button", IDOK, "确定", 94, 120, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 148, 120, 50, 14, button, 0},
    };
    return d;
}

bool IsDecimalText(const std::string& text)
{
    return text.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace futuressetting

BEGIN_MESSAGE_MAP(CDlgFuturesSetting, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, futuressetting::kNames, &CDlgFuturesSetting::OnVarietyChanged)
    ON_COMMAND(futuressetting::kAdd, &CDlgFuturesSetting::OnAddVariety)
    ON_COMMAND(futuressetting::kDelete, &CDlgFuturesSetting::OnDeleteVariety)
END_MESSAGE_MAP()

void RegisterFuturesSettingResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {futuressetting::SettingTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

CDlgFuturesSetting::CDlgFuturesSetting(CWnd* pParent) : CQuorBaseDialog(futuressetting::kTemplate, pParent)
{
    RegisterFuturesSettingResources();
}

std::string CDlgFuturesSetting::TrimmedNumber(float value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
    std::string trimmed = text;
    if (trimmed.find('.') != std::string::npos) {
        trimmed.erase(trimmed.find_last_not_of('0') + 1);
        if (!trimmed.empty() && trimmed.back() == '.')
            trimmed.pop_back();
    }
    return trimmed;
}

void CDlgFuturesSetting::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, futuressetting::kNames, m_names);
}

void CDlgFuturesSetting::FillNames()
{
    m_names.ResetContent();
    for (int i = 0; m_pTable && i < m_pTable->Count(); ++i)
        m_names.AddString(m_pTable->At(i)->name.c_str());
    m_names.SetCurSel(m_pTable && m_pTable->At(m_nCurrent) ? m_nCurrent : -1);
}

BOOL CDlgFuturesSetting::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (m_nCurrent == -1)
        m_nCurrent = 0;
    FillNames();
    ShowVariety();
    if (m_pTable) {
        SetDlgItemText(futuressetting::kMinProfit, TrimmedNumber(m_pTable->m_minProfit).c_str());
        SetDlgItemText(futuressetting::kMaxLoss, TrimmedNumber(m_pTable->m_maxLoss).c_str());
    }
    return TRUE;
}

void CDlgFuturesSetting::ShowVariety()
{
    using namespace futuressetting;
    const FuturesVariety* variety = m_pTable ? m_pTable->At(m_nCurrent) : nullptr;
    const FuturesVariety shown = variety ? *variety : FuturesVariety{};
    SetDlgItemText(kMargin, TrimmedNumber(shown.marginRate).c_str());
    SetDlgItemText(kFee, TrimmedNumber(shown.fee).c_str());
    SetDlgItemText(kLotSize, TrimmedNumber(shown.lotSize, 2).c_str());
    SetDlgItemText(kT0Fee, TrimmedNumber(shown.t0Fee).c_str());
    CheckRadioButton(kPerMille, kPerLot, shown.feeUnit ? kPerLot : kPerMille);
    CheckRadioButton(kT0PerMille, kT0PerLot, shown.t0FeeUnit ? kT0PerLot : kT0PerMille);
}

void CDlgFuturesSetting::OnVarietyChanged()
{
    m_nCurrent = m_names.GetCurSel();
    ShowVariety();
}

void CDlgFuturesSetting::OnAddVariety()
{
    std::string name;
    m_names.GetWindowText(name);
    if (!m_pTable)
        return;
    if (m_pTable->Contains(name)) {
        ::MessageBox(m_hWnd, "对不起，此名称已使用!", "提示", MB_OK);
        return;
    }
    auto variety = std::make_unique<FuturesVariety>();
    variety->name = name;
    m_nCurrent = m_pTable->Add(std::move(variety));
}

void CDlgFuturesSetting::OnDeleteVariety()
{
    if (!m_pTable || !m_pTable->At(m_nCurrent))
        return;
    m_pTable->RemoveAt(m_nCurrent);
    if (m_nCurrent >= m_pTable->Count())
        m_nCurrent = m_pTable->Count() - 1;
    // The values shown are those of the variety now current.
    FillNames();
    ShowVariety();
}

bool CDlgFuturesSetting::ReadNumber(UINT id, const char* refusal, float& value)
{
    std::string text;
    GetDlgItemText(int(id), text);
    text = TrimBlanks(text);
    if (!futuressetting::IsDecimalText(text)) {
        ::MessageBox(m_hWnd, refusal, "提示", MB_OK);
        return false;
    }
    value = float(std::strtod(text.c_str(), nullptr));
    return true;
}

void CDlgFuturesSetting::OnOK()
{
    using namespace futuressetting;
    if (!m_pTable)
        return;
    FuturesVariety values;
    float minProfit = 0, maxLoss = 0;
    if (!ReadNumber(kMargin, "不合法的保证金比例!", values.marginRate) ||
        !ReadNumber(kFee, "不合法的交易手续费!", values.fee) ||
        !ReadNumber(kLotSize, "不合法的手数单位!", values.lotSize) ||
        !ReadNumber(kT0Fee, "不合法的T+0手续费!", values.t0Fee) ||
        !ReadNumber(kMinProfit, "不合法的最小盈利!", minProfit) ||
        !ReadNumber(kMaxLoss, "不合法的最大止损!", maxLoss))
        return;
    FuturesVariety* variety = m_pTable->At(m_nCurrent);
    if (!variety) {
        m_names.GetWindowText(values.name);
        variety = m_pTable->Find(values.name);
        if (!variety) {
            m_nCurrent = m_pTable->Add(std::make_unique<FuturesVariety>(FuturesVariety{values.name}));
            variety = m_pTable->At(m_nCurrent);
        }
    }
    variety->marginRate = values.marginRate;
    variety->fee = values.fee;
    variety->lotSize = values.lotSize;
    variety->feeUnit = int8_t(IsDlgButtonChecked(kPerLot) == BST_CHECKED);
    variety->t0Fee = values.t0Fee;
    variety->t0FeeUnit = int8_t(IsDlgButtonChecked(kT0PerLot) == BST_CHECKED);
    m_pTable->m_minProfit = minProfit;
    m_pTable->m_maxLoss = maxLoss;
    CQuorBaseDialog::OnOK();
}
