#include "CommonTechSetDlg.h"

#include "SettingsSheetResources.h"
#include "SettingsSheetServices.h"

#include <BottomIndicators.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <PublicData.h>
#include <Value.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Text.h>

#include <algorithm>

BEGIN_MESSAGE_MAP(CCommonTechSetDlg, CKxPropertyPageBase)
    ON_COMMAND(IDC_INDICATORS_ADD, &CCommonTechSetDlg::OnAdd)
    ON_COMMAND(IDC_INDICATORS_ADD_ALL, &CCommonTechSetDlg::OnAddAll)
    ON_COMMAND(IDC_INDICATORS_REMOVE, &CCommonTechSetDlg::OnRemove)
    ON_COMMAND(IDC_INDICATORS_REMOVE_ALL, &CCommonTechSetDlg::OnRemoveAll)
    ON_COMMAND(IDC_INDICATORS_UP, &CCommonTechSetDlg::OnUp)
    ON_COMMAND(IDC_INDICATORS_DOWN, &CCommonTechSetDlg::OnDown)
    ON_CONTROL(LBN_SELCHANGE, IDC_INDICATORS_ALL, &CCommonTechSetDlg::UpdateButtons)
    ON_CONTROL(LBN_SELCHANGE, IDC_INDICATORS_SELECTED, &CCommonTechSetDlg::UpdateButtons)
END_MESSAGE_MAP()

namespace commontech {

// Flag bit of a formula that is a common indicator.
constexpr uint32_t kCommonFlag = 0x1;
// The formula library's notice that a formula's common flag changed.
constexpr WPARAM kCommonFlagNotice = 4106;
// The refresh request the library takes after the list changed.
constexpr int32_t kRefreshCommonList = 8192;
// The sort records of the "all" list hold at most this many text bytes.
constexpr size_t kSortTextBytes = 63;
constexpr char kMarker = '*';

std::string WithoutMarker(const std::string& text)
{
    return (!text.empty() && text.back() == kMarker) ? text.substr(0, text.size() - 1) : text;
}

void NotifyLibrary(CExpression* formula)
{
    if (const auto& notify = SettingsSheetServices::Get().notifyFormulaLibrary)
        notify(kCommonFlagNotice, formula);
}

bool IsTechnical(const CExpression* formula) { return formula && formula->GetKind() == CExpression::kTech; }

}  // namespace commontech

std::string IndicatorDisplayText(const CExpression& formula)
{
    const std::string description = formula.GetDescription();
    return description.empty() ? formula.GetName() : formula.GetName() + "-" + description;
}

CCommonTechSetDlg::CCommonTechSetDlg(CWnd* pParent) : CKxPropertyPageBase(IDD_COMMON_INDICATORS, 0u)
{
    (void)pParent;  // the sheet becomes the parent when it adds the page
    RegisterSettingsSheetResources();
}

CCommonTechSetDlg::~CCommonTechSetDlg() = default;

void CCommonTechSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INDICATORS_ALL, m_allList);
    DDX_Control(pDX, IDC_INDICATORS_SELECTED, m_selectedList);
}

BOOL CCommonTechSetDlg::OnInitDialog()
{
    CKxPropertyPageBase::OnInitDialog();
    m_allList.SetMode(CDragReorderListBox::kIndicators);
    m_selectedList.SetMode(CDragReorderListBox::kIndicators);
    FillLists();
    UpdateButtons();
    return TRUE;
}

CCommonTechSetDlg::EntryRecord* CCommonTechSetDlg::NewRecord(CValue* entry, const std::string& text)
{
    m_records.push_back(std::make_unique<EntryRecord>(EntryRecord{entry, text}));
    return m_records.back().get();
}

CCommonTechSetDlg::EntryRecord* CCommonTechSetDlg::RecordOf(CDragReorderListBox& list, int line) const
{
    return line < 0 ? nullptr : reinterpret_cast<EntryRecord*>(list.GetItemData(line));
}

int CCommonTechSetDlg::AddLine(CDragReorderListBox& list, EntryRecord* record)
{
    const int line = list.AddString(record->text.c_str());
    list.SetItemData(line, reinterpret_cast<DWORD_PTR>(record));
    return line;
}

void CCommonTechSetDlg::ReplaceLine(CDragReorderListBox& list, int line, EntryRecord* record)
{
    list.DeleteString(UINT(line));
    list.InsertString(line, record->text.c_str());
    list.SetItemData(line, reinterpret_cast<DWORD_PTR>(record));
}

void CCommonTechSetDlg::FillLists()
{
    m_allList.ResetContent();
    m_selectedList.ResetContent();
    const CExpressionMap* formulas = GetPublicData()->m_pFormulaMap.get();
    for (CExpression* formula : GetBottomIndicatorFormulas()) {
        CValue* entry = nullptr;
        if (formulas && formulas->LookupExpression(kx::ToUpperAscii(formula->GetName()), formula->GetKind(), entry) &&
            entry && entry->GetExp())
            AddLine(m_selectedList, NewRecord(entry, IndicatorDisplayText(*entry->GetExp())));
    }
    m_selectedList.SetCurSel(0);
    if (!formulas)
        return;
    struct SortRecord {
        CValue* entry;
        std::string text;
    };
    std::vector<SortRecord> sorted;
    for (const auto& [key, entry] : formulas->GetEntries()) {
        const CExpression* formula = entry ? entry->GetExp() : nullptr;
        if (!commontech::IsTechnical(formula))
            continue;
        std::string text = IndicatorDisplayText(*formula);
        if (formula->TestFlag(commontech::kCommonFlag))
            text += commontech::kMarker;
        sorted.push_back({entry, kx::Truncate(text, commontech::kSortTextBytes)});
    }
    std::sort(sorted.begin(), sorted.end(), [](const SortRecord& a, const SortRecord& b) { return a.text < b.text; });
    for (const SortRecord& record : sorted)
        AddLine(m_allList, NewRecord(record.entry, record.text));
}

void CCommonTechSetDlg::MoveLine(CDragReorderListBox* pList, const std::string& strText)
{
    if (pList)
        MoveEntry(*pList, strText);
}

void CCommonTechSetDlg::MoveEntry(CDragReorderListBox& source, const std::string&)
{
    const int line = source.GetCurSel();
    EntryRecord* record = RecordOf(source, line);
    if (!record)
        return;
    if (&source == &m_allList) {
        const std::string plain = commontech::WithoutMarker(record->text);
        record->text = plain + commontech::kMarker;
        ReplaceLine(m_allList, line, record);
        m_allList.SetCurSel(line + 1 < m_allList.GetCount() ? line + 1 : line);
        int chosen = -1;
        for (int i = 0; i < m_selectedList.GetCount() && chosen < 0; ++i)
            if (RecordOf(m_selectedList, i)->text == plain)
                chosen = i;
        if (chosen < 0)
            chosen = AddLine(m_selectedList, NewRecord(record->entry, plain));
        m_selectedList.SetCurSel(chosen);
    } else {
        m_selectedList.DeleteString(UINT(line));
        const int count = m_selectedList.GetCount();
        m_selectedList.SetCurSel(line < count ? line : count - 1);
        UnmarkInAll(record->text, record);
    }
    UpdateButtons();
}

void CCommonTechSetDlg::UnmarkInAll(const std::string& text, EntryRecord* record)
{
    for (int i = 0; i < m_allList.GetCount(); ++i) {
        if (commontech::WithoutMarker(RecordOf(m_allList, i)->text) != text)
            continue;
        ReplaceLine(m_allList, i, record);
        m_allList.SetCurSel(i);
        return;
    }
}

void CCommonTechSetDlg::OnAddAll()
{
    const int previous = m_allList.GetCurSel();
    for (int i = 0; i < m_allList.GetCount(); ++i) {
        m_allList.SetCurSel(i);
        MoveEntry(m_allList, "");
    }
    m_allList.SetCurSel(previous < 0 ? 0 : previous);
    UpdateButtons();
}

void CCommonTechSetDlg::OnRemoveAll()
{
    for (int i = 0; i < m_selectedList.GetCount(); ++i) {
        EntryRecord* record = RecordOf(m_selectedList, i);
        UnmarkInAll(record->text, record);
    }
    m_selectedList.ResetContent();
    UpdateButtons();
}

void CCommonTechSetDlg::MoveUpDown(CDragReorderListBox& list, bool up)
{
    const int line = list.GetCurSel();
    const int neighbour = up ? line - 1 : line + 1;
    if (line < 0 || neighbour < 0 || neighbour >= list.GetCount())
        return;
    EntryRecord* moved = RecordOf(list, line);
    EntryRecord* other = RecordOf(list, neighbour);
    ReplaceLine(list, line, other);
    ReplaceLine(list, neighbour, moved);
    list.SetCurSel(neighbour);
    UpdateButtons();
}

void CCommonTechSetDlg::UpdateButtons()
{
    const int selected = m_selectedList.GetCurSel();
    const int count = m_selectedList.GetCount();
    const auto enable = [this](UINT id, bool on) {
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(on);
    };
    enable(IDC_INDICATORS_DOWN, selected >= 0 && selected < count - 1);
    enable(IDC_INDICATORS_UP, selected > 0);
    enable(IDC_INDICATORS_REMOVE, selected >= 0);
    const EntryRecord* current = RecordOf(m_allList, m_allList.GetCurSel());
    enable(IDC_INDICATORS_ADD, current && current->text.find(commontech::kMarker) == std::string::npos);
}

void CCommonTechSetDlg::OnOK()
{
    for (CExpression* formula : GetBottomIndicatorFormulas()) {
        if (!commontech::IsTechnical(formula))
            continue;
        formula->ClearFlag(commontech::kCommonFlag);
        commontech::NotifyLibrary(formula);
    }
    EditBottomIndicatorList(nullptr, 0, 0, 'd');
    for (int i = 0; i < m_selectedList.GetCount(); ++i) {
        CValue* entry = RecordOf(m_selectedList, i)->entry;
        CExpression* formula = entry ? entry->GetExp() : nullptr;
        if (!formula)
            continue;
        formula->SetFlag(commontech::kCommonFlag);
        commontech::NotifyLibrary(formula);
        NotifyBottomIndicators(entry, 0, formula, '+');
    }
    ExpressRequest refresh(commontech::kRefreshCommonList);
    if (const auto& open = SettingsSheetServices::Get().callOpenExpress)
        open(0, &refresh);
    CKxPropertyPageBase::OnOK();
}
