/*
 * Edits which real-time commentary categories are shown, held as two values in the main settings
 * file: a list of hidden category ids and an on/off switch. OnInitDialog fills the list from the
 * server settings file, one market class after another, and takes each tick from
 * IsCommentaryCategoryShown. OnOK turns the unticked lines back into the hidden list. In between,
 * the list control itself holds the state: an item's image is its tick and its item data the
 * category id.
 */
#include "DlgRealTimeInfoSetting.h"

#include "SettingsSheetResources.h"
#include "SettingsSheetServices.h"

#include <SettingsFiles.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Profile.h>

#include <cstdlib>

BEGIN_MESSAGE_MAP(CDlgRealTimeInfoSetting, CKxPropertyPageBase)
    ON_COMMAND(IDC_REALTIME_QUIET, &CDlgRealTimeInfoSetting::OnQuietClicked)
END_MESSAGE_MAP()

namespace realtimeinfo {

constexpr const char* kUserSection = "UserData";
constexpr const char* kHiddenKey = "实时解盘";
constexpr const char* kOpenKey = "RealtimeInfoOpen";
constexpr char kCheckListMode = 18;
// The market classes by caller id, in the order the page lists them.
constexpr int kCallerOrder[] = {266, 263, 264, 265, 258, 267};

std::string ProfileText(const char* key)
{
    return ReadProfileStringGrow(kUserSection, key, "", GetMainSettingsFile().c_str());
}

// A missing value reads as 1, so the commentary is on until the page has stored a 0.
int CommentaryOpen() { return GetProfileIntFrom(kUserSection, kOpenKey, 1, GetMainSettingsFile().c_str()); }

std::string ServerSettingsFile() { return GetSysPath(SysPathSetting) + "serversetting.ini"; }

}  // namespace realtimeinfo

bool IsCommentaryCategoryShown(int categoryId, bool ignoreSwitch)
{
    // The page passes ignoreSwitch as true, so its ticks show the stored choice even while the
    // commentary is off.
    if (!ignoreSwitch && realtimeinfo::CommentaryOpen() == 0)
        return false;
    std::vector<std::string> hidden;
    // With "12;40" stored, 12 and 40 are hidden and 7 is shown. Because the hidden ids are stored,
    // a category new on the server starts out shown.
    SplitString(realtimeinfo::ProfileText(realtimeinfo::kHiddenKey), ";", hidden);
    for (const std::string& id : hidden)
        if (!id.empty() && std::atoi(id.c_str()) == categoryId)
            return false;
    return true;
}

CDlgRealTimeInfoSetting::CDlgRealTimeInfoSetting(CWnd* pParent) : CKxPropertyPageBase(IDD_REALTIME_INFO, 0u)
{
    (void)pParent;  // the sheet becomes the parent when it adds the page
    RegisterSettingsSheetResources();
}

void CDlgRealTimeInfoSetting::DoDataExchange(CDataExchange* pDX)
{
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REALTIME_LIST, m_list);
}

BOOL CDlgRealTimeInfoSetting::OnInitDialog()
{
    CKxPropertyPageBase::OnInitDialog();
    m_list.SetListMode(realtimeinfo::kCheckListMode);
    CRect client;
    m_list.GetClientRect(&client);
    // A client width of 500 gives columns of 200 and 245, which leaves 55 free at the right.
    m_list.InsertColumn(0, "分类名称", LVCFMT_CENTER, client.Width() * 40 / 100);
    m_list.InsertColumn(1, "服务器", LVCFMT_LEFT, client.Width() * 49 / 100);
    for (const int callerId : realtimeinfo::kCallerOrder)
        AddCategories(callerId);
    const bool open = realtimeinfo::CommentaryOpen() == 1;
    CheckDlgButton(IDC_REALTIME_QUIET, realtimeinfo::CommentaryOpen() == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_list.EnableWindow(open);
    return TRUE;
}

// Each key of the caller's section is a category id, and the first ";" field of its value is the
// name to list. A key with an empty value gets no line.
void CDlgRealTimeInfoSetting::AddCategories(int callerId)
{
    const std::string section = "实时解盘-" + std::to_string(callerId);
    const std::string file = realtimeinfo::ServerSettingsFile();
    std::vector<std::string> keys;
    ReadProfileSectionNames(section.c_str(), keys, file.c_str());
    const std::string server = GetServerNameOfCaller(callerId);
    for (const std::string& key : keys) {
        std::vector<std::string> fields;
        const std::string value = ReadProfileStringGrow(section.c_str(), key.c_str(), "", file.c_str());
        if (value.empty() || SplitString(value, ";", fields) < 1)
            continue;
        const int categoryId = std::atoi(key.c_str());
        // Image 1 is a ticked line and 0 an unticked one; OnOK reads the same image back.
        const int line = m_list.InsertItem(m_list.GetItemCount(), fields[0].c_str(),
                                           IsCommentaryCategoryShown(categoryId, true) ? 1 : 0);
        m_list.SetItemData(line, DWORD_PTR(categoryId));
        m_list.SetItemText(line, 1, server.c_str());
    }
}

bool CDlgRealTimeInfoSetting::IsQuietTicked() const
{
    return GetDlgItem(IDC_REALTIME_QUIET) && IsDlgButtonChecked(IDC_REALTIME_QUIET) == BST_CHECKED;
}

// Only greys or enables the list; the ticks stay and nothing is stored before OnOK.
void CDlgRealTimeInfoSetting::OnQuietClicked() { m_list.EnableWindow(!IsQuietTicked()); }

void CDlgRealTimeInfoSetting::OnOK()
{
    std::string hidden;
    int ticked = 0;
    for (int line = 0; line < m_list.GetItemCount(); ++line) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = line;
        m_list.GetItem(&item);
        if (item.iImage != 0) {
            ++ticked;
            continue;
        }
        if (!hidden.empty())
            hidden += ";";
        hidden += std::to_string(int(m_list.GetItemData(line)));
    }
    const std::string& file = GetMainSettingsFile();
    WritePrivateProfileString(realtimeinfo::kUserSection, realtimeinfo::kHiddenKey, hidden.c_str(), file.c_str());
    // The switch also goes off when every listed category is unticked. The item count is tested so
    // that an empty list alone does not turn the commentary off.
    const bool noneShown = m_list.GetItemCount() > 0 && ticked == 0;
    const int open = (noneShown || IsQuietTicked()) ? 0 : 1;
    WriteProfileIntTo(realtimeinfo::kUserSection, realtimeinfo::kOpenKey, open, file.c_str());
    CKxPropertyPageBase::OnOK();
}
