/*
 * Builds the alarm settings sheet and its conditions page, both working on one engine that the
 * sheet's constructor passes to its two pages. The conditions page shows the engine's thresholds
 * and enabled kinds when it opens. On OK the sheet has it check and save them, then notifies the
 * active page frame and closes through the base class. If a number is refused or saving fails, the
 * sheet stays open. The number check is also used by the break-price dialog.
 */
#include "HQAlarmSetSheet.h"

#include "AlarmFlags.h"
#include "AlarmResources.h"

#include <BarServices.h>
#include <RegisteredMessages.h>
#include <RunLog.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cctype>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CHQAlarmSetSheet, CKxPropertySheetBase)
IMPLEMENT_DYNAMIC(CHQAlarmSetPageCon, CQuorPropertyPage)

namespace {

constexpr UINT kCompileDataAlarmChanged = 43;

// The thresholds of the rows with an edit, their defaults and messages.
struct AlarmThresholdField {
    int row;  // in kAlarmConditionRows
    // A pointer to member lets the same loops show, reset and read all the thresholds.
    double AlarmThresholds::*value;
    double byDefault;
    const char* invalid;
};
// In the order the fields are checked.
const AlarmThresholdField kAlarmThresholdFields[] = {
    {0, &AlarmThresholds::rise, 5.0, "请输入正确的涨幅数据"},
    {1, &AlarmThresholds::fall, 5.0, "请输入正确的跌幅数据"},
    {2, &AlarmThresholds::volumeRatio, 5.0, "请输入正确的量比数据"},
    {3, &AlarmThresholds::orderRatio, 50.0, "请输入正确的委比数据"},
    {4, &AlarmThresholds::orderDifference, 500.0, "请输入正确的委差数据"},
    {6, &AlarmThresholds::bigTradeMove, 0.1, "请输入正确的异常大笔升跌数据"},
    {5, &AlarmThresholds::bigTradeAmount, 50.0, "请输入正确的异常大笔限值数据"},
    {7, &AlarmThresholds::bigTradeShare, 0.1, "请输入正确的异常大笔份额数据"},
};

// Cuts blanks at both ends; blanks inside stay and make the number check fail. A text of blanks
// alone becomes empty.
std::string AlarmTrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Allows digits, one point and a minus in first place: "-1.5" passes, "1-2" and "1e3" do not. An
// empty text and a lone "-" or "." pass too, and strtod reads them as 0.
bool IsAlarmNumberText(const std::string& text)
{
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The cast is needed because isdigit is undefined for negative values, which bytes of
        // Chinese text can be where char is signed.
        if (std::isdigit(static_cast<unsigned char>(c)))
            continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c == '-' && i == 0)
            continue;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- conditions
CHQAlarmSetPageCon::CHQAlarmSetPageCon() : CQuorPropertyPage(IDD_ALARM_CONDITIONS, 0) { RegisterAlarmResources(); }

BOOL CHQAlarmSetPageCon::OnInitDialog()
{
    CQuorPropertyPage::OnInitDialog();
    if (!m_pEngine)
        return TRUE;
    for (const AlarmThresholdField& field : kAlarmThresholdFields)
        SetDlgItemText(int(kAlarmConditionRows[field.row].edit),
                       kx::Format("%.2f", m_pEngine->m_thresholds.*field.value).c_str());
    for (const AlarmConditionRow& row : kAlarmConditionRows)
        CheckDlgButton(int(row.check), (m_pEngine->m_enabledKinds & row.kind) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Changes the controls alone; the engine keeps its values until ApplyConditions runs. The halt
// alarm is the one kind left unticked.
void CHQAlarmSetPageCon::OnDefaults()
{
    for (const AlarmConditionRow& row : kAlarmConditionRows)
        CheckDlgButton(int(row.check), row.kind == kAlarmHalt ? BST_UNCHECKED : BST_CHECKED);
    for (const AlarmThresholdField& field : kAlarmThresholdFields)
        SetDlgItemText(int(kAlarmConditionRows[field.row].edit), kx::Format("%.2f", field.byDefault).c_str());
}

bool CHQAlarmSetPageCon::ApplyConditions()
{
    // A page without a window has no input to read, so the engine's values stand, and true lets
    // the sheet close.
    if (!m_pEngine || !m_hWnd)
        return true;
    int32_t kinds = 0;
    for (const AlarmConditionRow& row : kAlarmConditionRows)
        if (IsDlgButtonChecked(int(row.check)))
            kinds |= row.kind;
    // Starts from the current thresholds, so a kind that is switched off keeps its old value, and
    // its edit is neither checked nor read.
    AlarmThresholds thresholds = m_pEngine->m_thresholds;
    for (const AlarmThresholdField& field : kAlarmThresholdFields) {
        const AlarmConditionRow& row = kAlarmConditionRows[field.row];
        if (!(kinds & row.kind))
            continue;
        std::string text;
        GetDlgItemText(int(row.edit), text);
        text = AlarmTrimBlanks(text);
        if (!IsAlarmNumberText(text)) {
            ::MessageBox(m_hWnd, field.invalid, "提示", MB_OK | MB_ICONWARNING);
            if (CWnd* edit = GetDlgItem(int(row.edit)))
                edit->SetFocus();
            return false;
        }
        thresholds.*field.value = std::strtod(text.c_str(), nullptr);
    }
    // The new values must be in the engine before Save, so the old ones are kept to put back if
    // the file cannot be written.
    const int32_t oldKinds = m_pEngine->m_enabledKinds;
    const AlarmThresholds oldThresholds = m_pEngine->m_thresholds;
    m_pEngine->m_enabledKinds = kinds;
    m_pEngine->m_thresholds = thresholds;
    if (!m_pEngine->Save()) {
        m_pEngine->m_enabledKinds = oldKinds;
        m_pEngine->m_thresholds = oldThresholds;
        const std::string text = "保存条件时发生意外，文件:" + m_pEngine->Path() + "无法打开!";
        ::MessageBox(m_hWnd, text.c_str(), "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

BEGIN_MESSAGE_MAP(CHQAlarmSetPageCon, CQuorPropertyPage)
    ON_COMMAND(IDC_ALARM_DEFAULTS, &CHQAlarmSetPageCon::OnDefaults)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- sheet
CHQAlarmSetSheet::CHQAlarmSetSheet(const char* caption, CWnd* pParent, UINT firstPage, CQuoteAlarmManager* engine)
    : CKxPropertySheetBase(caption, pParent, firstPage), m_pEngine(engine)
{
    // The pages are members of the sheet, so the pointers handed over here stay valid as long as
    // the sheet does.
    AddPage(&m_pageCon);
    AddPage(&m_pageStock);
    m_pageCon.SetEngine(engine);
    m_pageStock.LoadFrom(engine);
}

BOOL CHQAlarmSetSheet::OnInitDialog()
{
    // The layer lays the sheet out itself; only the system's line is kept.
    WriteRunLog(FormatErrorReport("Quillon", "HQAlarmSetSheet", __LINE__, "SYSTEM:2K"));
    const BOOL result = CKxPropertySheetBase::OnInitDialog();
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    // The buttons are rearranged just when all three exist, since each move uses another button's
    // place.
    if (ok && cancel && apply) {
        CRect okRect, cancelRect, applyRect;
        cancel->GetWindowRect(&cancelRect);
        apply->GetWindowRect(&applyRect);
        ScreenToClient(&cancelRect);
        ScreenToClient(&applyRect);
        apply->ShowWindow(SW_HIDE);
        // Both rectangles were read before anything moved: Cancel takes the place of the hidden
        // Apply, and OK takes the place Cancel had.
        cancel->MoveWindow(&applyRect);
        cancel->SetWindowText("取消");
        ok->MoveWindow(&cancelRect);
        ok->SetWindowText("确定");
        // The skinned frame is taller than the layer's: keep the buttons inside.
        CRect client, window;
        GetClientRect(&client);
        GetWindowRect(&window);
        // Keeps 7 pixels below the buttons: a button bottom of 300 in a client area ending at 290
        // gives 17, and the window grows by that much. Zero or less leaves the size alone.
        const int missing = cancelRect.bottom + 7 - client.bottom;
        if (missing > 0)
            SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + missing, SWP_NOMOVE | SWP_NOZORDER);
    }
    return result;
}

void CHQAlarmSetSheet::OnOK()
{
    // On failure the user has already seen a message, and the sheet stays open for a correction.
    if (!m_pageCon.ApplyConditions())
        return;
    // Sent after the conditions were saved, so the frame is not told of values that were refused
    // or rolled back. Without an active frame the step is skipped.
    if (const auto& active = GetBarServices().activePageFrame)
        if (CWnd* frame = active())
            frame->SendMessage(g_msgCompileData, kCompileDataAlarmChanged, -1);
    CKxPropertySheetBase::OnOK();
}
