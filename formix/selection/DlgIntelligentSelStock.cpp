#include "DlgIntelligentSelStock.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <TextTools.h>
#include <Value.h>
#include <WriteReadStandardConfig.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <cstring>

namespace intelligent_sel {

constexpr int32_t kConditionKind = 2;
constexpr uint8_t kConditionOperator = 8;
constexpr size_t kCodeLength = 6;

std::vector<std::string> KeyNames(const std::string& file, const char* section)
{
    std::vector<std::string> names;
    ReadProfileSectionNames(section, names, file.c_str());
    return names;
}

// Both files are created empty when missing, before they are read.
void EnsureFile(const std::string& path)
{
    if (!kx::FileExists(path))
        kx::ReplaceFileAtomically(path, {});
}

int32_t Today()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return int32_t(now.wYear) * 10000 + now.wMonth * 100 + now.wDay;
}

}  // namespace intelligent_sel

using namespace intelligent_sel;

std::vector<std::string> ReadBatchFormulas(const std::string& groupFile, const std::string& group)
{
    std::vector<std::string> formulas;
    for (const std::string& key : KeyNames(groupFile, group.c_str()))
        if (std::string name = TrimBlanks(key); !name.empty())
            formulas.push_back(std::move(name));
    return formulas;
}

std::vector<StockCode> ReadBatchHits(const std::string& selectFile, const std::string& formula)
{
    std::vector<StockCode> codes;
    for (const std::string& key : KeyNames(selectFile, formula.c_str())) {
        if (key.empty())
            continue;
        StockCode code{};
        code.marketType = uint16_t(uint8_t(key[0]));
        const std::string digits = key.size() > kCodeLength ? key.substr(key.size() - kCodeLength) : key;
        std::memcpy(code.code, digits.data(), digits.size());
        codes.push_back(code);
    }
    return codes;
}

void AppendBatchGroup(UnionCondition& batch, const std::string& groupFile, const std::vector<std::string>& groups)
{
    auto group = std::make_unique<UnionGroup>();
    group->description = "批量选股";
    group->anyOf = 0;
    for (const std::string& name : groups)
        for (const std::string& formula : ReadBatchFormulas(groupFile, name)) {
            auto item = std::make_unique<UnionItem>();
            item->kind = kConditionKind;
            item->formulaName = formula;
            item->compare.op = kConditionOperator;
            group->items.push_back(std::move(item));
        }
    batch.groups.push_back(std::move(group));
}

BEGIN_MESSAGE_MAP(CDlgIntelligentSelStock, CQuorBaseDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGE, CDlgIntelligentSelStock::kTabs, &CDlgIntelligentSelStock::OnTabChange)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgIntelligentSelStock::kList, &CDlgIntelligentSelStock::OnListChange)
    ON_COMMAND(CDlgIntelligentSelStock::kNotesButton, &CDlgIntelligentSelStock::OnNotesButton)
    ON_COMMAND(CDlgIntelligentSelStock::kAddToBlock, &CDlgIntelligentSelStock::OnAddToBlock)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgIntelligentSelStock::OnCompileData)
END_MESSAGE_MAP()

CDlgIntelligentSelStock::CDlgIntelligentSelStock(CWnd* parent, std::string settingsFolder)
    : CQuorBaseDialog(IDD, parent)
{
    const std::string folder = settingsFolder.empty() ? GetSysPath(SysPathSetting) : std::move(settingsFolder);
    m_groupFile = folder + "IntelligentGroup.ini";
    m_selectFile = folder + "IntelligentSelect.ini";
}

BOOL CDlgIntelligentSelStock::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    ShowWindow(SW_HIDE);
    m_tabs.SubclassDlgItem(kTabs, this);
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "名称", LVCFMT_CENTER, 128);

    EnsureFile(m_groupFile);
    EnsureFile(m_selectFile);
    m_groups = KeyNames(m_groupFile, nullptr);
    for (size_t i = 0; i < m_groups.size(); ++i)
        m_tabs.InsertItem(int(i), m_groups[i].c_str());

    CRect area;
    GetDlgItem(kResultArea)->GetWindowRect(&area);
    ScreenToClient(&area);
    GetDlgItem(kNotes)->MoveWindow(&area);
    GetDlgItem(kNotes)->ShowWindow(SW_HIDE);
    m_tabs.SetCurSel(0);

    SendCompileData(kCodeCreateGrid, LPARAM(GetDlgItem(kResultArea)->m_hWnd.id));
    SendMessage(g_msgCompileData, kCodeAddToBlock, 0);
    return TRUE;
}

void CDlgIntelligentSelStock::OnDestroy()
{
    SendCompileData(kCodeClosed, 0);
    CQuorBaseDialog::OnDestroy();
}

void CDlgIntelligentSelStock::RunBatch()
{
    AppendBatchGroup(m_batch, m_groupFile, m_groups);
    m_request = CalcRequest{};
    m_request.flags = kCalcBatchSelection;
    m_request.conditions = &m_batch;
    m_request.endDate = Today();
    if (SendCompileData(kCodeRunBatch, reinterpret_cast<LPARAM>(&m_request)) == 0)
        ShowWindow(SW_SHOW);  // nothing started: no end will come to show it
}

LRESULT CDlgIntelligentSelStock::OnCompileData(WPARAM code, LPARAM)
{
    switch (code) {
    case kCodeAddToBlock:  // the run order the dialog sends itself at opening
        ShowWindow(SW_HIDE);
        RunBatch();
        return 0;
    case kCodeBatchEnd:
        m_tabs.SetCurSel(0);
        FillList();
        ShowWindow(SW_SHOW);
        return 0;
    default:
        return 0;
    }
}

void CDlgIntelligentSelStock::OnTabChange(NMHDR*, LRESULT* result)
{
    FillList();
    *result = 0;
}

void CDlgIntelligentSelStock::FillList()
{
    m_list.DeleteAllItems();
    m_rowNames.clear();
    const int tab = m_tabs.GetCurSel();
    if (tab < 0 || size_t(tab) >= m_groups.size())
        return;
    for (const std::string& formula : KeyNames(m_groupFile, m_groups[size_t(tab)].c_str()))
        if (!formula.empty())
            m_rowNames.push_back(formula);
    for (size_t row = 0; row < m_rowNames.size(); ++row) {
        m_list.InsertItem(int(row), m_rowNames[row].c_str());
        m_list.SetItemData(int(row), DWORD_PTR(row));
    }
    if (!m_rowNames.empty())
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDlgIntelligentSelStock::OnListChange(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (change->iItem >= 0 && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
        ShowFormula(change->iItem);
}

void CDlgIntelligentSelStock::ShowFormula(int row)
{
    if (row < 0 || size_t(row) >= m_rowNames.size())
        return;
    const std::string& name = m_rowNames[size_t(row)];
    CValue* value = nullptr;
    const SharedFormulaMaps& maps = GetSharedMaps();
    if (maps.formulas && maps.formulas->LookupExpression(name, kConditionKind, value) && value && value->GetExp())
        SetDlgItemText(kNotes, value->GetExp()->GetDescription().c_str());

    std::vector<StockCodeInfo*> stocks;
    for (StockCode code : ReadBatchHits(m_selectFile, name))
        if (auto* stock = reinterpret_cast<StockCodeInfo*>(SendCompileData(kCodeFindStock, reinterpret_cast<LPARAM>(&code))))
            stocks.push_back(stock);
    SendCompileData(kCodeShowStocks, reinterpret_cast<LPARAM>(&stocks));
    SetDlgItemText(kCount, kx::Format("共选中%d支股票！", int(stocks.size())).c_str());
}

void CDlgIntelligentSelStock::OnNotesButton()
{
    std::string text;
    GetDlgItemText(kNotesButton, text);
    const bool showNotes = text == "注释...";
    GetDlgItem(kNotes)->ShowWindow(showNotes ? SW_SHOW : SW_HIDE);
    GetDlgItem(kResultArea)->ShowWindow(showNotes ? SW_HIDE : SW_SHOW);
    SetDlgItemText(kNotesButton, showNotes ? "选出股票..." : "注释...");
}

void CDlgIntelligentSelStock::OnAddToBlock() { SendCompileData(kCodeAddToBlock, reinterpret_cast<LPARAM>(this)); }
