#include "TechUnionDlg.h"

#include "SettingsSheetServices.h"

#include <Expression.h>
#include <FormulaLookups.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CTechUnionDlg, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CTechUnionDlg, CKxPropertyPageBase)
    ON_CONTROL(CBN_SELCHANGE, IDC_COMBINATION_NAME, &CTechUnionDlg::ShowCombination)
    ON_CONTROL(LBN_SELCHANGE, IDC_COMBINATION_LIST, &CTechUnionDlg::UpdateListButtons)
    ON_COMMAND(IDC_COMBINATION_SAVE, &CTechUnionDlg::OnSave)
    ON_COMMAND(IDC_COMBINATION_DELETE, &CTechUnionDlg::OnDeleteCombination)
    ON_COMMAND(IDC_COMBINATION_SAVE_AS, &CTechUnionDlg::OnSaveAs)
    ON_COMMAND(IDC_COMBINATION_ADD, &CTechUnionDlg::OnAdd)
    ON_COMMAND(IDC_COMBINATION_REMOVE, &CTechUnionDlg::OnRemove)
    ON_COMMAND(IDC_COMBINATION_REMOVE_ALL, &CTechUnionDlg::OnRemoveAll)
    ON_COMMAND(IDC_COMBINATION_UP, &CTechUnionDlg::OnMoveUp)
    ON_COMMAND(IDC_COMBINATION_DOWN, &CTechUnionDlg::OnMoveDown)
END_MESSAGE_MAP()

namespace techunion {

constexpr int kTechnicalKind = 1;
constexpr uint32_t kPickerKinds = 0x0801;
constexpr const char* kNamePrompt = "指标组合名称：";
constexpr UINT kListButtons[] = {IDC_COMBINATION_REMOVE, IDC_COMBINATION_REMOVE_ALL, IDC_COMBINATION_UP,
                                 IDC_COMBINATION_DOWN};

bool IsDefaultName(const std::string& name)
{
    return kx::EqualsNoCase(name, CTechUnionDlg::kDefaultName);
}

std::string LineText(const CExpression& formula)
{
    const std::string description = formula.GetDescription();
    return description.empty() ? formula.GetName() : formula.GetName() + "-" + description;
}

KxDialogResource PageTemplate()
{
    KxDialogResource d;
    d.id = IDD_INDICATOR_COMBINATIONS;
    d.caption = "指标组合设置";
    d.style = WS_CHILD | WS_CAPTION;
    d.fontFace = "宋体";
    d.cx = 269;
    d.cy = 205;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    d.items = {
        {"Static", 0xFFFF, "指标组合名称：", 10, 12, 60, 10, child | SS_LEFT, 0},
        {"ComboBox", IDC_COMBINATION_NAME, "", 72, 10, 110, 120, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 0},
        {"Button", IDC_COMBINATION_SAVE, "保存(&S)", 188, 9, 34, 14, button, 0},
        {"Button", IDC_COMBINATION_DELETE, "删除(&D)", 226, 9, 34, 14, button, 0},
        {"Static", 0xFFFF, "请添加显示指标：", 10, 32, 80, 10, child | SS_LEFT, 0},
        {"ListBox", IDC_COMBINATION_LIST, "", 10, 44, 172, 150,
         child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 0},
        {"Button", IDC_COMBINATION_SAVE_AS, "另存为(&V)...", 188, 44, 72, 14, button, 0},
        {"Button", IDC_COMBINATION_ADD, "添加(&A)", 188, 70, 72, 14, button, 0},
        {"Button", IDC_COMBINATION_REMOVE, "删除(&R)", 188, 90, 72, 14, button, 0},
        {"Button", IDC_COMBINATION_REMOVE_ALL, "全部删除(&S)", 188, 110, 72, 14, WS_CHILD | WS_TABSTOP, 0},
        {"Button", IDC_COMBINATION_UP, "上移(&U)", 188, 136, 72, 14, button, 0},
        {"Button", IDC_COMBINATION_DOWN, "下移(&D)", 188, 156, 72, 14, button, 0},
        {"Button", IDOK, "确定", 0, 0, 1, 1, WS_CHILD, 0},
        {"Button", IDCANCEL, "取消", 0, 0, 1, 1, WS_CHILD, 0},
    };
    return d;
}

}  // namespace techunion

void RegisterTechUnionResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {techunion::PageTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

CTechUnionDlg::CTechUnionDlg(CWnd* pParent) : CKxPropertyPageBase(IDD_INDICATOR_COMBINATIONS, 0u)
{
    (void)pParent;  // the sheet becomes the parent when it adds the page
    RegisterTechUnionResources();
}

CTechUnionDlg::~CTechUnionDlg() = default;

void CTechUnionDlg::DoDataExchange(CDataExchange* pDX)
{
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBINATION_NAME, m_names);
    DDX_Control(pDX, IDC_COMBINATION_LIST, m_indicators);
}

BOOL CTechUnionDlg::OnInitDialog()
{
    CKxPropertyPageBase::OnInitDialog();
    UpdateListButtons();
    std::vector<std::string> keys;
    ReadFavoriteKeys(keys);
    if (std::none_of(keys.begin(), keys.end(), techunion::IsDefaultName))
        WriteFavoriteEntry(kDefaultName, kDefaultValue);
    FillFavoriteCombo(&m_names);
    m_names.SetCurSel(m_names.GetCount() > 0 ? 0 : -1);
    ShowCombination();
    return TRUE;
}

std::string CTechUnionDlg::CurrentName() const
{
    std::string name;
    m_names.GetWindowText(name);
    return name;
}

bool CTechUnionDlg::IsDefaultCombination() const
{
    return techunion::IsDefaultName(CurrentName());
}

void CTechUnionDlg::EnableButton(UINT id, bool enable)
{
    if (CWnd* button = GetDlgItem(int(id)))
        button->EnableWindow(enable);
}

void CTechUnionDlg::ShowCombination()
{
    // The box's text follows its selection only after this notice.
    if (const int selected = m_names.GetCurSel(); selected >= 0) {
        std::string name;
        m_names.GetLBText(selected, name);
        m_names.SetWindowText(name.c_str());
    }
    m_indicators.ResetContent();
    const bool selected = m_names.GetCurSel() >= 0;
    const bool editable = !IsDefaultCombination();
    EnableButton(IDC_COMBINATION_SAVE, selected && editable);
    EnableButton(IDC_COMBINATION_DELETE, selected && editable);
    EnableButton(IDC_COMBINATION_ADD, editable);
    for (UINT id : {IDC_COMBINATION_UP, IDC_COMBINATION_DOWN, IDC_COMBINATION_REMOVE})
        EnableButton(id, false);
    std::vector<FavoriteGroup> groups;
    LoadFavoriteGroups(CurrentName(), groups);
    for (const FavoriteGroup& group : groups)
        if (CExpression* formula = FindExpression(group.name, techunion::kTechnicalKind))
            AppendIndicator(formula);
}

void CTechUnionDlg::UpdateListButtons()
{
    if (IsDefaultCombination()) {
        for (UINT id : techunion::kListButtons)
            EnableButton(id, false);
        return;
    }
    const int selected = m_indicators.GetCurSel();
    const int count = m_indicators.GetCount();
    EnableButton(IDC_COMBINATION_DOWN, selected >= 0 && selected < count - 1);
    EnableButton(IDC_COMBINATION_UP, selected > 0);
    EnableButton(IDC_COMBINATION_REMOVE, selected >= 0);
    EnableButton(IDC_COMBINATION_REMOVE_ALL, count > 0);
}

void CTechUnionDlg::AppendIndicator(CExpression* formula)
{
    const int line = m_indicators.AddString(techunion::LineText(*formula).c_str());
    m_indicators.SetItemData(line, reinterpret_cast<DWORD_PTR>(formula));
}

void CTechUnionDlg::AddAndSelectName(const std::string& name)
{
    int index = m_names.FindStringExact(-1, name.c_str());
    if (index < 0)
        index = m_names.AddString(name.c_str());
    m_names.SetCurSel(index);
    m_names.SetWindowText(name.c_str());
}

std::string CTechUnionDlg::AskName(const char* title, bool loop)
{
    std::vector<std::string> names(size_t(std::max(m_names.GetCount(), 0)));
    for (size_t i = 0; i < names.size(); ++i)
        m_names.GetLBText(int(i), names[i]);
    for (;;) {
        const std::string name = PromptSettingsName(title, techunion::kNamePrompt, &names);
        if (!techunion::IsDefaultName(name))
            return name;
        const std::string again = "不能使用:" + name + " 作为指标组合名!\n要重新输入吗？";
        if (!loop || ::MessageBox(m_hWnd, again.c_str(), "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return {};
    }
}

void CTechUnionDlg::SaveCombination()
{
    if (CurrentName().empty()) {
        const std::string name = AskName("指标组合另存为...", false);
        if (name.empty())
            return;
        AddAndSelectName(name);
    }
    for (int i = 0; i < m_indicators.GetCount(); ++i)
        if (const auto* formula = reinterpret_cast<const CExpression*>(m_indicators.GetItemData(i)))
            m_groups.push_back({formula->GetName(), {}});
    SaveFavoriteGroups(CurrentName(), m_groups);
    AddFavoriteToNavigation(CurrentName());
    m_groups.clear();
}

void CTechUnionDlg::OnSaveAs()
{
    const std::string name = AskName("指标组合另存为...", true);
    if (name.empty())
        return;
    AddAndSelectName(name);
    SaveCombination();
    ShowCombination();
    UpdateListButtons();
}

void CTechUnionDlg::OnAdd()
{
    if (CurrentName().empty()) {
        const std::string name = PromptSettingsName("请输入指标组名称...", techunion::kNamePrompt, nullptr);
        if (techunion::IsDefaultName(name)) {
            ::MessageBox(m_hWnd, ("不能使用:" + name + " 作为指标组合名！").c_str(), "提示", MB_OK);
            return;
        }
        if (name.empty())
            return;
        AddAndSelectName(name);
        SaveCombination();
    }
    const auto& pick = SettingsSheetServices::Get().pickFormula;
    CExpression* formula = pick ? pick(techunion::kPickerKinds) : nullptr;
    if (!formula)
        return;
    AppendIndicator(formula);
    SaveCombination();
    m_indicators.SetFocus();
    m_indicators.SetCurSel(m_indicators.GetCount() - 1);
    UpdateListButtons();
}

void CTechUnionDlg::OnRemove()
{
    const int selected = m_indicators.GetCurSel();
    if (selected < 0)
        return;
    m_indicators.DeleteString(UINT(selected));
    m_indicators.SetCurSel(std::max(selected - 1, 0) < m_indicators.GetCount() ? std::max(selected - 1, 0) : -1);
    UpdateListButtons();
}

void CTechUnionDlg::OnRemoveAll()
{
    m_indicators.ResetContent();
    UpdateListButtons();
}

void CTechUnionDlg::SwapLines(int offset)
{
    const int selected = m_indicators.GetCurSel();
    const int other = selected + offset;
    if (selected < 0 || other < 0 || other >= m_indicators.GetCount())
        return;
    std::string text;
    m_indicators.GetText(selected, text);
    const DWORD_PTR formula = m_indicators.GetItemData(selected);
    m_indicators.DeleteString(UINT(selected));
    m_indicators.InsertString(other, text.c_str());
    m_indicators.SetItemData(other, formula);
    m_indicators.SetCurSel(other);
    UpdateListButtons();
}

void CTechUnionDlg::OnDeleteCombination()
{
    const int selected = m_names.GetCurSel();
    if (selected < 0)
        return;
    const std::string name = CurrentName();
    if (techunion::IsDefaultName(name)) {
        ::MessageBox(m_hWnd, "“缺省”组合图不能删除!", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string question = "你确定要删除命名为：“" + name + "”的指标组合图？";
    if (::MessageBox(m_hWnd, question.c_str(), "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    WriteFavoriteEntry(name.c_str(), nullptr);
    m_names.DeleteString(UINT(selected));
    m_names.SetCurSel(m_names.GetCount() > 0 ? std::max(selected - 1, 0) : -1);
    ShowCombination();
}

void CTechUnionDlg::OnOK()
{
    if (!CurrentName().empty())
        SaveCombination();
    CKxPropertyPageBase::OnOK();
}
