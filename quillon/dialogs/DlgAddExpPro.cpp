#include "DlgAddExpPro.h"

#include "SettingsSheetResources.h"

#include <SettingsFiles.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/FileDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Registry.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CDlgAddExpPro, CKxPropertyPageBase)
    ON_CONTROL(LBN_SELCHANGE, IDC_EXTERNAL_LIST, &CDlgAddExpPro::OnSelectionChanged)
    ON_CONTROL(EN_CHANGE, IDC_EXTERNAL_TITLE, &CDlgAddExpPro::OnEditChanged)
    ON_CONTROL(EN_CHANGE, IDC_EXTERNAL_COMMAND, &CDlgAddExpPro::OnEditChanged)
    ON_CONTROL(EN_CHANGE, IDC_EXTERNAL_PARAMETERS, &CDlgAddExpPro::OnEditChanged)
    ON_CONTROL(EN_CHANGE, IDC_EXTERNAL_FOLDER, &CDlgAddExpPro::OnEditChanged)
    ON_COMMAND(IDC_EXTERNAL_ADD, &CDlgAddExpPro::OnAdd)
    ON_COMMAND(IDC_EXTERNAL_DELETE, &CDlgAddExpPro::OnDelete)
    ON_COMMAND(IDC_EXTERNAL_UP, &CDlgAddExpPro::OnUp)
    ON_COMMAND(IDC_EXTERNAL_DOWN, &CDlgAddExpPro::OnDown)
    ON_COMMAND(IDC_EXTERNAL_BROWSE, &CDlgAddExpPro::OnBrowse)
END_MESSAGE_MAP()

namespace externalprograms {

constexpr const char* kSection = "外部程序";
constexpr const char* kTradeSection = "外部委托设置";
constexpr const char* kNone = "无";
constexpr const char* kUntitled = "[无标题]";
constexpr const char* kBrowseFilter =
    "Execute Files (*.exe *.bat *.com *.cmd)|*.exe;*.bat;*.com;*.cmd|Kx Interface DLL Files (*.dll)| *.dll|All Files "
    "(*.*)|*.*||";
constexpr const char* kClientKey = "Software\\KxInfo\\ZudEvUrerov\\";
constexpr const char* kVendorKey = "Software\\KxInfo\\";
constexpr const char* kFallbackClientKey = "HqClient";

bool IsEmptyOrNone(const std::string& text) { return text.empty() || text == kNone; }

bool HasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(uint8_t(path[0])) && path[1] == ':';
}

// A drive path takes the "\\" separator; any other path is this system's own
// and stays as the user typed it.
void UseDriveSeparators(std::string& path)
{
    if (HasDriveLetter(path))
        std::replace(path.begin(), path.end(), '/', '\\');
}

bool IsFullPath(const std::string& path)
{
    return (HasDriveLetter(path) && path.size() >= 3 && path[2] == '\\') || (!path.empty() && path[0] == '/');
}

size_t LastSeparator(const std::string& path) { return path.find_last_of(HasDriveLetter(path) ? "\\" : "/"); }

std::string ProfileValue(const char* section, const std::string& key)
{
    return ReadProfileStringGrow(section, key.c_str(), "", GetMainSettingsFile().c_str());
}

struct RegistryKey {
    HKEY key{};
    ~RegistryKey()
    {
        if (key)
            RegCloseKey(key);
    }
};

void SetString(HKEY key, const char* name, const std::string& value)
{
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
}

// The client key, or the fallback key under the vendor's key.
bool OpenClientKey(RegistryKey& client)
{
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kClientKey, 0, KEY_WRITE, &client.key) == ERROR_SUCCESS)
        return true;
    RegistryKey vendor;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kVendorKey, 0, KEY_WRITE | KEY_CREATE_SUB_KEY, &vendor.key) != ERROR_SUCCESS)
        return false;
    return RegCreateKey(vendor.key, kFallbackClientKey, &client.key) == ERROR_SUCCESS;
}

}  // namespace externalprograms

// ---------------------------------------------------------------- entries

void ExternalProgramEntry::Normalise()
{
    using externalprograms::kNone;
    if (title.empty())
        title = externalprograms::kUntitled;
    for (std::string* field : {&command, &parameters, &identification})
        if (field->empty())
            *field = kNone;
    if (!startFolder.empty())
        return;
    externalprograms::UseDriveSeparators(command);
    if (externalprograms::IsFullPath(command))
        startFolder = command.substr(0, externalprograms::LastSeparator(command) + 1);
    else if (command != kNone)
        startFolder = kNone;
}

bool ExternalProgramEntry::IsValid() const
{
    return !externalprograms::IsEmptyOrNone(title) && !externalprograms::IsEmptyOrNone(command);
}

void ExternalProgramEntry::UpdateDllFlags()
{
    const bool dll = command.size() >= 5 && kx::EqualsNoCase(command.substr(command.size() - 4), ".dll");
    flags = dll ? (flags & ~kNotDll) : (flags | kNotDll);
}

std::string ReadExternalProgram(const std::string& key, ExternalProgramEntry& entry)
{
    std::vector<std::string> fields;
    SplitString(externalprograms::ProfileValue(externalprograms::kSection, key), ";", fields);
    if (fields.size() < 2)
        return {};
    entry.title = fields[0];
    entry.command = fields[1];
    std::string* const optional[] = {&entry.parameters, &entry.identification, &entry.startFolder};
    for (size_t i = 0; i < std::size(optional) && 2 + i < fields.size(); ++i)
        *optional[i] = fields[2 + i];
    if (fields.size() > 5)
        entry.flags = std::atoi(fields[5].c_str());
    return fields[0];
}

std::string GetExternalProgramTitle(UINT commandId, ExternalProgramEntry& entry)
{
    const int position = int(commandId) - int(kFirstExternalProgramCommand);
    if (position < 0 || position >= kMaxExternalPrograms)
        return {};
    std::vector<std::string> keys;
    ReadProfileSectionNames(externalprograms::kSection, keys, GetMainSettingsFile().c_str());
    return size_t(position) < keys.size() ? ReadExternalProgram(keys[size_t(position)], entry) : std::string();
}

int BuildExternalProgramMenu(CMenu* menu)
{
    if (!menu)
        return 0;
    int added = 0;
    for (int i = 0; i < kExternalProgramMenuItems; ++i) {
        const UINT id = kFirstExternalProgramCommand + UINT(i);
        ExternalProgramEntry entry;
        const std::string title = GetExternalProgramTitle(id, entry);
        if (title.empty() || (entry.flags & ExternalProgramEntry::kHiddenFromMenu))
            continue;
        menu->AppendMenu(MF_STRING, id, title.c_str());
        ++added;
    }
    return added;
}

void SaveExternalPrograms(std::vector<ExternalProgramEntry> entries)
{
    const char* file = GetMainSettingsFile().c_str();
    WritePrivateProfileString(externalprograms::kSection, nullptr, nullptr, file);
    WritePrivateProfileString(externalprograms::kTradeSection, nullptr, nullptr, file);
    for (ExternalProgramEntry& entry : entries) {
        entry.Normalise();
        if (!entry.IsValid())
            continue;
        const std::string value = kx::Format("%s;%s;%s;%s;%s;%d", entry.title.c_str(), entry.command.c_str(),
                                             entry.parameters.c_str(), entry.identification.c_str(),
                                             entry.startFolder.c_str(), int(entry.flags));
        const std::string trade = kx::Format("%s;xiadan;%s;%s;%s;%s;%d", entry.title.c_str(), entry.command.c_str(),
                                             entry.parameters.c_str(), entry.identification.c_str(),
                                             entry.startFolder.c_str(), int(entry.flags));
        WritePrivateProfileString(externalprograms::kSection, entry.title.c_str(), value.c_str(), file);
        WritePrivateProfileString(externalprograms::kTradeSection, entry.title.c_str(), trade.c_str(), file);
    }
}

int PublishClientWindow(const std::string& title)
{
    externalprograms::RegistryKey client;
    if (!externalprograms::OpenClientKey(client))
        return 0;
    const CWnd* main = AfxGetMainWnd();
    externalprograms::SetString(client.key, "Handle", kx::Format("%d", main ? int(main->m_hWnd.id) : 0));
    externalprograms::SetString(client.key, "Name", kx::GetProgramFilePath());
    if (title.empty())
        return 0;
    externalprograms::SetString(client.key, "Title", title);
    return 1;
}

// ---------------------------------------------------------------- the page

CDlgAddExpPro::CDlgAddExpPro(CWnd* pParent) : CKxPropertyPageBase(IDD_EXTERNAL_PROGRAMS, 0u)
{
    (void)pParent;  // the sheet becomes the parent when it adds the page
    RegisterSettingsSheetResources();
}

CDlgAddExpPro::~CDlgAddExpPro() = default;

void CDlgAddExpPro::DoDataExchange(CDataExchange* pDX)
{
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXTERNAL_LIST, m_list);
}

BOOL CDlgAddExpPro::OnInitDialog()
{
    CKxPropertyPageBase::OnInitDialog();
    std::vector<std::string> keys;
    ReadProfileSectionNames(externalprograms::kSection, keys, GetMainSettingsFile().c_str());
    for (const std::string& key : keys) {
        auto entry = std::make_unique<ExternalProgramEntry>();
        if (ReadExternalProgram(key, *entry).empty())
            continue;
        SetLine(m_list.GetCount(), entry.get());
        m_entries.push_back(std::move(entry));
    }
    m_list.SetCurSel(0);
    OnSelectionChanged();
    return TRUE;
}

ExternalProgramEntry* CDlgAddExpPro::EntryAt(int line) const
{
    return line < 0 || line >= m_list.GetCount() ? nullptr
                                                 : reinterpret_cast<ExternalProgramEntry*>(m_list.GetItemData(line));
}

ExternalProgramEntry* CDlgAddExpPro::Current() const { return EntryAt(m_list.GetCurSel()); }

std::vector<ExternalProgramEntry> CDlgAddExpPro::Entries() const
{
    std::vector<ExternalProgramEntry> entries;
    for (int line = 0; line < m_list.GetCount(); ++line)
        entries.push_back(*EntryAt(line));
    return entries;
}

// Inserts the entry's title at the line, or replaces the line when it exists.
void CDlgAddExpPro::SetLine(int line, ExternalProgramEntry* entry)
{
    if (line < m_list.GetCount())
        m_list.DeleteString(UINT(line));
    m_list.InsertString(line, entry->title.c_str());
    m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(entry));
}

void CDlgAddExpPro::ShowEntry(const ExternalProgramEntry* entry)
{
    m_showing = true;
    static const ExternalProgramEntry kBlank{0, "", "", "", "", ""};
    const ExternalProgramEntry& shown = entry ? *entry : kBlank;
    SetDlgItemText(IDC_EXTERNAL_TITLE, shown.title.c_str());
    SetDlgItemText(IDC_EXTERNAL_COMMAND, shown.command.c_str());
    SetDlgItemText(IDC_EXTERNAL_PARAMETERS, shown.parameters.c_str());
    SetDlgItemText(IDC_EXTERNAL_FOLDER, shown.startFolder.c_str());
    SetDlgItemText(IDC_EXTERNAL_IDENT, shown.identification.c_str());
    m_showing = false;
}

void CDlgAddExpPro::StoreEdits()
{
    ExternalProgramEntry* entry = Current();
    if (!entry)
        return;
    GetDlgItemText(IDC_EXTERNAL_TITLE, entry->title);
    GetDlgItemText(IDC_EXTERNAL_COMMAND, entry->command);
    GetDlgItemText(IDC_EXTERNAL_PARAMETERS, entry->parameters);
    GetDlgItemText(IDC_EXTERNAL_FOLDER, entry->startFolder);
    GetDlgItemText(IDC_EXTERNAL_IDENT, entry->identification);
}

void CDlgAddExpPro::OnSelectionChanged()
{
    ShowEntry(Current());
    const bool any = Current() != nullptr;
    for (const UINT id : {IDC_EXTERNAL_TITLE, IDC_EXTERNAL_COMMAND, IDC_EXTERNAL_PARAMETERS, IDC_EXTERNAL_FOLDER,
                          IDC_EXTERNAL_IDENT, IDC_EXTERNAL_DELETE, IDC_EXTERNAL_UP, IDC_EXTERNAL_DOWN,
                          IDC_EXTERNAL_BROWSE})
        if (CWnd* control = GetDlgItem(int(id)))
            control->EnableWindow(any);
    m_list.SetFocus();
}

void CDlgAddExpPro::OnEditChanged()
{
    if (m_showing)
        return;
    ExternalProgramEntry* entry = Current();
    if (!entry)
        return;
    StoreEdits();
    const int line = m_list.GetCurSel();
    std::string shown;
    m_list.GetText(line, shown);
    if (!entry->title.empty() && entry->title != shown) {
        SetLine(line, entry);
        m_list.SetCurSel(line);
    }
    entry->UpdateDllFlags();
}

void CDlgAddExpPro::FocusTitle()
{
    if (CWnd* title = GetDlgItem(IDC_EXTERNAL_TITLE)) {
        GotoDlgCtrl(title);
        title->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CDlgAddExpPro::OnAdd()
{
    StoreEdits();
    if (m_list.GetCount() >= kMaxExternalPrograms) {
        const std::string text =
            kx::Format("最多只可以定义%d条！\t\n（建议您删除目前不常使用的快捷设置）", kMaxExternalPrograms);
        ::MessageBox(m_hWnd, text.c_str(), "提示", MB_OK);
        return;
    }
    auto entry = std::make_unique<ExternalProgramEntry>();
    entry->Normalise();
    const int line = m_list.GetCount();
    SetLine(line, entry.get());
    m_entries.push_back(std::move(entry));
    m_list.SetCurSel(line);
    OnSelectionChanged();
    FocusTitle();
}

void CDlgAddExpPro::OnDelete()
{
    StoreEdits();
    const int line = m_list.GetCurSel();
    const ExternalProgramEntry* entry = EntryAt(line);
    if (!entry)
        return;
    if (entry->IsValid()) {
        const std::string question = "您确定要删除条目“" + entry->title + "”吗？";
        if (::MessageBox(m_hWnd, question.c_str(), "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    m_list.DeleteString(UINT(line));
    m_entries.erase(std::find_if(m_entries.begin(), m_entries.end(),
                                 [entry](const auto& owned) { return owned.get() == entry; }));
    m_list.SetCurSel(std::min(line, m_list.GetCount() - 1));
    OnSelectionChanged();
}

void CDlgAddExpPro::Swap(int step)
{
    StoreEdits();
    const int line = m_list.GetCurSel();
    const int other = line + step;
    ExternalProgramEntry* moved = EntryAt(line);
    ExternalProgramEntry* neighbour = EntryAt(other);
    if (!moved || !neighbour)
        return;
    SetLine(line, neighbour);
    SetLine(other, moved);
    m_list.SetCurSel(other);
    OnSelectionChanged();
}

void CDlgAddExpPro::OnBrowse()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, externalprograms::kBrowseFilter,
                       this);
    if (dialog.DoModal() == IDOK)
        TakeChosenPath(dialog.GetPathName());
}

void CDlgAddExpPro::TakeChosenPath(std::string path)
{
    ExternalProgramEntry* entry = Current();
    if (!entry)
        return;
    StoreEdits();
    externalprograms::UseDriveSeparators(path);
    entry->command = path;
    const size_t slash = externalprograms::LastSeparator(path);
    bool titleChanged = false;
    if (slash != std::string::npos) {
        if (externalprograms::IsEmptyOrNone(entry->title) || entry->title == externalprograms::kUntitled) {
            entry->title = path.substr(slash + 1);
            titleChanged = true;
        }
        if (externalprograms::IsEmptyOrNone(entry->startFolder))
            entry->startFolder = path.substr(0, slash);
    }
    ShowEntry(entry);
    OnEditChanged();
    if (titleChanged)
        FocusTitle();
}

void CDlgAddExpPro::OnOK()
{
    StoreEdits();
    SaveExternalPrograms(Entries());
    CKxPropertyPageBase::OnOK();
}
