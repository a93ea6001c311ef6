#include "DlgColorSetting.h"

#include "SettingsSheetResources.h"
#include "SettingsSheetServices.h"
#include "SettingsTemplates.h"
#include "SystemSetProSheet.h"

#include <PublicData.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <cstdio>

IMPLEMENT_DYNAMIC(CDlgColorSetting, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CDlgColorSetting, CKxPropertyPageBase)
    ON_CONTROL(CBN_SELCHANGE, IDC_SCHEME_COMBO, &CDlgColorSetting::OnSchemeChanged)
    ON_COMMAND(IDC_SCHEME_SAVE, &CDlgColorSetting::OnSaveScheme)
    ON_COMMAND(IDC_SCHEME_SAVE_AS, &CDlgColorSetting::OnSaveSchemeAs)
    ON_COMMAND(IDC_SCHEME_DELETE, &CDlgColorSetting::OnDeleteScheme)
    ON_COMMAND(IDC_SCHEME_DEFAULTS, &CDlgColorSetting::OnRestoreDefaults)
    ON_MESSAGE(WM_SETTINGS_SET_COLOR_2, &CDlgColorSetting::OnColourChosen)
    ON_MESSAGE(WM_SETTINGS_SET_COLOR_3, &CDlgColorSetting::OnColourChosen)
END_MESSAGE_MAP()

namespace colorsetting {

SettingsItem Line(uint8_t kind, uint8_t style, int id, int32_t value, const std::string& text)
{
    SettingsItem item;
    item.nKind = kind;
    item.nStyle = style;
    item.nId = id;
    item.nValue = value;
    item.strText = text;
    return item;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace colorsetting

CDlgColorSetting::CDlgColorSetting(UINT nIDTemplate, CWnd* pParent, int kind)
    : CKxPropertyPageBase(nIDTemplate, 0u), m_kind(kind)
{
    (void)pParent;  // the sheet becomes the parent when it adds the page
    RegisterSettingsSheetResources();
}

void CDlgColorSetting::DoDataExchange(CDataExchange* pDX)
{
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCHEME_LIST, m_list);
    DDX_Control(pDX, IDC_SCHEME_COMBO, m_combo);
}

bool CDlgColorSetting::IsFontPage() const { return !(m_kind & kTemplateColours) && (m_kind & kTemplateFonts); }

std::string CDlgColorSetting::ComboText() const
{
    std::string text;
    if (m_combo.m_hWnd)
        m_combo.GetWindowText(text);
    return text;
}

void CDlgColorSetting::RecordCurrentName(const std::string& name) const
{
    if (IsFontPage())
        GetPublicData()->SaveStyleTemplates("", name, "");
    else
        GetPublicData()->SaveStyleTemplates(name, "", "");
}

BOOL CDlgColorSetting::OnInitDialog()
{
    CKxPropertyPageBase::OnInitDialog();
    if (CWnd* defaults = GetDlgItem(IDC_SCHEME_DEFAULTS))
        defaults->ShowWindow(SW_HIDE);
    std::string colour, font, hotKey;
    GetPublicData()->LoadStyleTemplates(colour, font, hotKey);
    m_currentName = IsFontPage() ? font : colour;
    std::vector<std::string> names;
    ReadTemplateNames(names, m_kind);
    for (const std::string& name : names)
        m_combo.AddString(name.c_str());
    if (names.empty()) {
        m_currentName.clear();
    } else if (m_currentName.empty()) {
        m_combo.SetCurSel(0);
        m_currentName = names.front();
    } else {
        m_combo.SelectString(-1, m_currentName.c_str());
    }
    FillList(m_currentName, false);
    CenterWindow();
    return TRUE;
}

void CDlgColorSetting::FillList(const std::string& name, bool refresh)
{
    if (!name.empty()) {
        ApplySettingsTemplateByKind(name, m_kind, nullptr);
        if (refresh)
            RefreshSettingsFrames();
        FillList("", refresh);
        return;
    }
    m_list.RemoveAll();
    if (m_kind & kTemplateColours)
        AddColourLines();
    if (m_kind & kTemplateFonts)
        AddFontLines();
    if (m_kind & kTemplateOptions)
        AddOptionLines();
    m_list.SetCurSel(0);
}

void CDlgColorSetting::AddColourLines()
{
    for (const ColorItem* item : GetPublicData()->GetColorItems()) {
        const SettingsItem line = colorsetting::Line(SettingsItem::kColor, 0, item->m_id, int32_t(item->m_color),
                                                     " " + item->m_name + " ");
        m_list.InsertItem(-1, &line);
    }
}

void CDlgColorSetting::AddFontLines()
{
    for (const FontItem* item : GetPublicData()->GetFontItems()) {
        if (!item->m_font)
            continue;
        LOGFONT font{};
        std::string text = " " + item->m_face + " ";
        if (item->m_font->GetLogFont(&font)) {
            char described[160];
            std::snprintf(described, sizeof(described), " %s ( %s,%i. ) ", item->m_face.c_str(), font.lfFaceName,
                          int(font.lfHeight));
            text = described;
        }
        const SettingsItem line = colorsetting::Line(SettingsItem::kFont, 0, item->m_id, 0, text);
        m_list.InsertItem(-1, &line);
    }
}

void CDlgColorSetting::AddOptionLines()
{
    const CPublicData& settings = *GetPublicData();
    for (const auto& item : settings.m_optionItems) {
        if (item->m_kind == OptionItem::kParameter)
            continue;
        const int32_t value = int32_t(uint32_t(item->m_value) & settings.m_dwOptions);
        const SettingsItem line =
            colorsetting::Line(SettingsItem::kOption, item->m_kind, item->m_id, value, " " + item->m_name + " ");
        m_list.InsertItem(-1, &line);
    }
}

std::vector<SettingsItem> CDlgColorSetting::ListEntries() const
{
    std::vector<SettingsItem> entries;
    for (int i = 0; m_list.m_hWnd && i < m_list.GetCount(); ++i)
        if (const auto* item = reinterpret_cast<const SettingsItem*>(m_list.GetItemData(i)))
            entries.push_back(*item);
    return entries;
}

void CDlgColorSetting::OnSchemeChanged()
{
    const int selected = m_combo.GetCurSel();
    std::string chosen;
    if (selected >= 0)
        m_combo.GetLBText(selected, chosen);
    // Leaving a scheme keeps the edits made to it.
    if (!m_currentName.empty() && m_currentName != chosen)
        SaveSettingsTemplate(m_currentName, ListEntries(), kTemplateColours);
    if (chosen.empty())
        return;
    for (const UINT id : {IDC_SCHEME_DEFAULTS, IDC_SCHEME_SAVE, IDC_SCHEME_DELETE})
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(TRUE);
    ApplySettingsTemplateByKind(chosen, m_kind, nullptr);
    RefreshSettingsFrames();
    m_currentName = chosen;
    RecordCurrentName(chosen);
    FillList("", false);
}

void CDlgColorSetting::OnSaveScheme()
{
    const std::string name = ComboText();
    if (name.empty()) {
        OnSaveSchemeAs();
        return;
    }
    SaveSettingsTemplate(name, ListEntries(), kTemplateColours);
}

void CDlgColorSetting::OnSaveSchemeAs()
{
    const char* prompt = IsFontPage() ? "字体方案名称：" : "色彩方案名称：";
    for (;;) {
        const std::string name = PromptSettingsName("方案另存为", prompt, nullptr);
        if (name.empty())
            return;
        bool exists = false;
        for (int i = 0; i < m_combo.GetCount() && !exists; ++i) {
            std::string line;
            m_combo.GetLBText(i, line);
            exists = kx::EqualsNoCase(line, name);
        }
        if (!exists) {
            m_combo.SetCurSel(m_combo.AddString(name.c_str()));
            SaveSettingsTemplate(name, ListEntries(), kTemplateColours);
            return;
        }
        const std::string question = "命名为：" + colorsetting::Quoted(name) + "的摸板已经存在，重新输入新的名字吗？";
        if (::MessageBox(m_hWnd, question.c_str(), "提示", MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
    }
}

void CDlgColorSetting::OnDeleteScheme()
{
    const int selected = m_combo.GetCurSel();
    if (selected < 0)
        return;
    std::string name;
    m_combo.GetLBText(selected, name);
    const std::string question = "您确定删除命名为：" + colorsetting::Quoted(name) + "的摸板吗？";
    if (::MessageBox(m_hWnd, question.c_str(), "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    WritePrivateProfileString(name.c_str(), nullptr, nullptr, GetTemplateFilePath(m_kind).c_str());
    m_combo.DeleteString(UINT(selected));
    m_combo.SetCurSel(0);
}

LRESULT CDlgColorSetting::OnColourChosen(WPARAM wParam, LPARAM)
{
    m_list.SetSelectedValue(COLORREF(wParam));
    RefreshSettingsFrames();
    return 0;
}

void CDlgColorSetting::OnOK()
{
    SaveSettingsTemplate(ComboText(), ListEntries(), kTemplateColours);
    m_list.SendMessage(WM_SETTINGS_CLEAR);
    if (const auto& update = SettingsSheetServices::Get().updateShellColours)
        update();
    if (CWnd* main = AfxGetMainWnd())
        main->Invalidate();
    RefreshSettingsFrames();
    CKxPropertyPageBase::OnOK();
}

void CDlgColorSetting::OnCancel()
{
    if (!m_combo.m_hWnd || m_currentName.empty()) {
        OnRestoreDefaults();
        return;
    }
    ApplySettingsTemplateByKind(m_currentName, m_kind, nullptr);
    RefreshSettingsFrames();
    RecordCurrentName(m_currentName);
}

void CDlgColorSetting::OnRestoreDefaults()
{
    CPublicData& settings = *GetPublicData();
    if (m_kind & kTemplateColours) {
        for (const auto& original : settings.m_colorDefaults)
            if (ColorItem* item = settings.GetColorItem(original->m_id)) {
                item->m_color = original->m_color;
                item->m_value1 = original->m_value1;
                item->m_value2 = original->m_value2;
            }
        for (const auto& original : settings.m_optionDefaults)
            if (OptionItem* item = settings.GetOptionItem(original->m_id))
                item->m_text = original->m_text;
    }
    if (m_kind & kTemplateFonts) {
        for (const auto& original : settings.m_fontDefaults) {
            LOGFONT font{};
            FontItem* item = settings.GetFontItem(original->m_id);
            if (!item || !original->m_font || !original->m_font->GetLogFont(&font))
                continue;
            auto made = std::make_unique<CFont>();
            if (made->CreateFontIndirect(&font))
                item->m_font = std::move(made);
        }
    }
    FillList("", true);
    RefreshSettingsFrames();
    if (auto* sheet = dynamic_cast<CSystemSetProSheet*>(GetParent()))
        for (const int key : {int(IDD_SYSTEM_BASIC), int(IDD_SYSTEM_ADVANCED)})
            if (CPropertyPage* page = sheet->FindPage(key); page && page->m_hWnd)
                page->PostMessage(WM_COMMAND, IDC_SCHEME_DEFAULTS);
    settings.m_dwOptions = GetDefaultOptionWords().first;
    settings.m_dwOptions2 = GetDefaultOptionWords().second;
    RefreshSettingsFrames();
}
