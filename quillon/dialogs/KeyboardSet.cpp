#include "KeyboardSet.h"

#include "SettingsSheetResources.h"
#include "SettingsSheetServices.h"

#include <HotKeys.h>
#include <PublicData.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Dc.h>
#include <kxplat/WindowDc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

// ---------------------------------------------------------------- CKeySet

CKeySet::CKeySet(CWnd* pParent) : CQuorBaseDialog(IDD_KEY_SET, pParent) { RegisterSettingsSheetResources(); }

void CKeySet::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEY_SET_KEY, m_keyEdit);
    DDX_Control(pDX, IDC_KEY_SET_WIZARD, m_wizardEdit);
    DDX_Text(pDX, IDC_KEY_SET_PAGE, m_strPageName);
    DDX_Text(pDX, IDC_KEY_SET_KEY, m_strHotKey);
    DDX_Text(pDX, IDC_KEY_SET_WIZARD, m_strWizardText);
}

BOOL CKeySet::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    return TRUE;
}

BOOL CKeySet::PreTranslateMessage(MSG* pMsg)
{
    const bool keyMessage = pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_KEYLAST;
    if (!keyMessage || !m_keyEdit.m_hWnd || ::GetFocus() != m_keyEdit.m_hWnd)
        return CQuorBaseDialog::PreTranslateMessage(pMsg);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const std::string name = KeyCodeToText(uint16_t(pMsg->wParam));
    if (!(ctrl || shift) || name.empty())
        return CQuorBaseDialog::PreTranslateMessage(pMsg);
    std::string prefix;
    if (ctrl)
        prefix += "Ctrl+";
    if (shift)
        prefix += "Shift+";
    if (alt)
        prefix += "Alt+";
    m_keyEdit.SetWindowText((prefix + name).c_str());
    return FALSE;  // the edit still gets the key
}

void CKeySet::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pEntry) {
        m_pEntry->hotKey.Parse(m_strHotKey);
        m_pEntry->wizardText = m_strWizardText;
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- CKeyboardSet

BEGIN_MESSAGE_MAP(CKeyboardSet, CKxPropertyPageBase)
    ON_CONTROL(CBN_SELCHANGE, IDC_KEYBOARD_COMBO, &CKeyboardSet::OnSchemeChanged)
    ON_COMMAND(IDC_KEYBOARD_SAVE, &CKeyboardSet::OnSave)
    ON_COMMAND(IDC_KEYBOARD_SAVE_AS, &CKeyboardSet::OnSaveAs)
    ON_COMMAND(IDC_KEYBOARD_DELETE, &CKeyboardSet::OnDelete)
    ON_COMMAND(IDC_KEYBOARD_EDIT, &CKeyboardSet::OnEditEntry)
    ON_NOTIFY(NM_DBLCLK, IDC_KEYBOARD_LIST, &CKeyboardSet::OnListDoubleClick)
END_MESSAGE_MAP()

namespace keyboardset {

std::string HotKeyTemplateName()
{
    std::string colour, font, hotKey;
    GetPublicData()->LoadStyleTemplates(colour, font, hotKey);
    return hotKey;
}

void SetHotKeyTemplateName(const std::string& name) { GetPublicData()->SaveStyleTemplates("", "", name); }

// The rows' picture: a small keyboard, drawn since the program ships none.
void AddKeyboardPicture(CImageList& images, CWnd& window)
{
    constexpr int kSide = 16;
    constexpr COLORREF kMask = RGB(255, 0, 255);
    constexpr COLORREF kKey = RGB(70, 70, 70);
    CClientDC screen(&window);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&screen, kSide, kSide);
    CBitmap* old = dc.SelectObject(&picture);
    CRect whole(0, 0, kSide, kSide);
    dc.FillSolidRect(&whole, kMask);
    CRect body(0, 4, kSide, 13);
    dc.FillSolidRect(&body, RGB(120, 120, 120));
    body.DeflateRect(1, 1);
    dc.FillSolidRect(&body, RGB(230, 230, 230));
    for (int row = 0; row < 2; ++row)
        for (int x = 2; x < kSide - 2; x += 3) {
            CRect key(x, 6 + 3 * row, x + 2, 8 + 3 * row);
            dc.FillSolidRect(&key, kKey);
        }
    dc.SelectObject(old);
    images.Add(&picture, kMask);
}

}  // namespace keyboardset

CKeyboardSet::CKeyboardSet() : CKxPropertyPageBase(IDD_KEYBOARD_SET, 0u) { RegisterSettingsSheetResources(); }

void CKeyboardSet::DoDataExchange(CDataExchange* pDX)
{
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEYBOARD_COMBO, m_combo);
    DDX_Control(pDX, IDC_KEYBOARD_LIST, m_list);
}

BOOL CKeyboardSet::OnInitDialog()
{
    CKxPropertyPageBase::OnInitDialog();
    CRect client;
    m_list.GetClientRect(&client);
    const int width = client.Width() - 20;
    static constexpr struct {
        const char* title;
        int percent;
    } kColumns[] = {{"页面名称", 40}, {"快键", 30}, {"键盘精灵", 30}};
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        m_list.InsertColumn(i, kColumns[i].title, LVCFMT_LEFT, width * kColumns[i].percent / 100);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    FillDefaultHotKeys(&m_list);
    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
        keyboardset::AddKeyboardPicture(m_images, *this);
        m_list.SetImageList(&m_images, LVSIL_SMALL);
        m_list.SetImageList(&m_images, LVSIL_NORMAL);
    }
    const std::string current = keyboardset::HotKeyTemplateName();
    CFileFind finder;
    for (BOOL more = finder.FindFile((GetSysPath(SysPathKeyboard) + "*.*").c_str()); more;) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        const int line = m_combo.AddString(finder.GetFileTitle().c_str());
        if (!current.empty() && kx::EqualsNoCase(finder.GetFileTitle(), current))
            m_combo.SetCurSel(line);
    }
    return TRUE;
}

void CKeyboardSet::RefillList()
{
    m_list.DeleteAllItems();
    FillDefaultHotKeys(&m_list);
}

void CKeyboardSet::OnSchemeChanged()
{
    std::string name;
    m_combo.GetWindowText(name);
    if (name.empty())
        return;
    keyboardset::SetHotKeyTemplateName(name);
    ClearHotKeyTables();
    if (const std::string path = GetHotKeySchemePath(name); !path.empty())
        LoadOrSaveHotKeys(path, kLoadHotKeyScheme);
    RefillList();
}

std::vector<std::string> CKeyboardSet::SchemeNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < m_combo.GetCount(); ++i) {
        std::string line;
        m_combo.GetLBText(i, line);
        names.push_back(line);
    }
    return names;
}

std::string CKeyboardSet::AskSchemeName()
{
    const std::vector<std::string> inUse = SchemeNames();
    const std::string name = PromptSettingsName("请输入名称...", "键盘名称：", &inUse);
    // A scheme is one file of Keyboard\: a name must not lead elsewhere.
    if (!name.empty() && !IsSafeFileName(name)) {
        ::MessageBox(m_hWnd, "键盘名称不能含有路径或控制字符。", "提示", MB_OK | MB_ICONWARNING);
        return {};
    }
    return name;
}

bool CKeyboardSet::AddAndSelect(const std::string& name)
{
    const int line = m_combo.AddString(name.c_str());
    if (line < 0)
        return false;
    m_combo.SetCurSel(line);
    return true;
}

void CKeyboardSet::SaveAs(const std::string& name)
{
    const std::string path = GetHotKeySchemePath(name);
    if (path.empty())
        return;
    keyboardset::SetHotKeyTemplateName(name);
    ApplyHotKeyListItems(&m_list);
    LoadOrSaveHotKeys(path, kSaveHotKeyScheme);
}

void CKeyboardSet::OnSave()
{
    std::string name;
    m_combo.GetWindowText(name);
    if (name.empty()) {
        name = AskSchemeName();
        if (name.empty() || !AddAndSelect(name))
            return;
    }
    SaveAs(name);
}

void CKeyboardSet::OnSaveAs()
{
    const std::string name = AskSchemeName();
    if (!name.empty() && AddAndSelect(name))
        SaveAs(name);
}

void CKeyboardSet::OnDelete()
{
    const int selected = m_combo.GetCurSel();
    std::string name;
    if (selected >= 0)
        m_combo.GetLBText(selected, name);
    if (name.empty())
        return;
    m_combo.DeleteString(UINT(selected));
    if (const std::string path = GetHotKeySchemePath(name); !path.empty())
        kx::DeleteFilePath(path);
}

void CKeyboardSet::OnEditEntry()
{
    const int row = m_list.GetSelectionMark();
    if (row < 0)
        return;
    auto* entry = reinterpret_cast<HotKeyEntry*>(m_list.GetItemData(row));
    if (!entry)
        return;
    CKeySet dialog(this);
    dialog.m_strPageName = m_list.GetItemText(row, 0);
    dialog.m_strHotKey = entry->hotKey.ToText();
    dialog.m_strWizardText = entry->wizardText;
    dialog.m_pEntry = entry;
    if (dialog.DoModal() != IDOK)
        return;
    m_list.SetItemText(row, 1, entry->hotKey.ToText().c_str());
    m_list.SetItemText(row, 2, entry->wizardText.c_str());
}

void CKeyboardSet::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    OnEditEntry();
    *pResult = 0;
}

void CKeyboardSet::OnOK()
{
    OnSave();
    CKxPropertyPageBase::OnOK();
}

