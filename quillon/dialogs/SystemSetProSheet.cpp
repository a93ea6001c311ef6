/*
 * Creates settings pages by template id and runs them in one property sheet that notes a key and
 * an ownership flag per page. AddSettingsPage records a page and adds it to the sheet in the same
 * step, so an entry's index doubles as the page position that SetStartPage activates.
 */
#include "SystemSetProSheet.h"

#include "CommonTechSetDlg.h"
#include "DlgAddExpPro.h"
#include "DlgColorSetting.h"
#include "DlgRealTimeInfoSetting.h"
#include "KeyboardSet.h"
#include "SettingsSheetResources.h"
#include "SettingsTemplates.h"
#include "SystemSetPage.h"
#include "TechUnionDlg.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/PropertyPage.h>

IMPLEMENT_DYNAMIC(CSystemSetProSheet, CKxPropertySheetBase)

CSystemSetProSheet::CSystemSetProSheet(const char* caption, CWnd* parent, UINT firstPage)
    : CKxPropertySheetBase(caption, parent, firstPage)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CSystemSetProSheet::~CSystemSetProSheet()
{
    // Pages added without the not-owned bit are deleted here, so they must have been created with
    // new.
    for (const PageEntry& entry : m_entries)
        if (!(entry.flag & kPageNotOwned))
            delete entry.page;
}

void CSystemSetProSheet::AddSettingsPage(CPropertyPage* page, int32_t key, uint32_t flag)
{
    if (!page)
        return;
    m_entries.push_back({flag, page, key});
    AddPage(page);
}

CPropertyPage* CSystemSetProSheet::FindPage(int32_t key) const
{
    for (const PageEntry& entry : m_entries)
        if (entry.key == key)
            return entry.page;
    return nullptr;
}

// With nine pages, 3 is taken as a position, while 294 is out of range and is looked up as a key.
// A key smaller than the page count would be read as a position.
void CSystemSetProSheet::SetStartPage(int keyOrPosition)
{
    int position = keyOrPosition;
    if (keyOrPosition < 0 || keyOrPosition >= int(m_entries.size())) {
        position = -1;
        for (size_t i = 0; i < m_entries.size() && position < 0; ++i)
            if (m_entries[i].key == keyOrPosition)
                position = int(i);
        if (position < 0)
            return;
    }
    SetActivePage(position);
}

// Some ids share a class, which then receives the id to pick its template. The caller owns the
// page; an id not listed gives null.
std::unique_ptr<CPropertyPage> MakeSystemSettingsPage(UINT templateId, CWnd* parent)
{
    switch (templateId) {
    case IDD_COLOR_SETTING:
        return std::make_unique<CDlgColorSetting>(IDD_COLOR_SETTING, parent, kTemplateColours | kTemplateOptions);
    case IDD_FONT_SETTING: return std::make_unique<CDlgColorSetting>(IDD_FONT_SETTING, parent, kTemplateFonts);
    case IDD_SYSTEM_BASIC:
    case IDD_SYSTEM_ADVANCED: return std::make_unique<CSystemSetPage>(templateId, parent);
    case IDD_REALTIME_INFO: return std::make_unique<CDlgRealTimeInfoSetting>(parent);
    case IDD_EXTERNAL_PROGRAMS: return std::make_unique<CDlgAddExpPro>(parent);
    case IDD_COMMON_INDICATORS: return std::make_unique<CCommonTechSetDlg>(parent);
    case IDD_INDICATOR_COMBINATIONS: return std::make_unique<CTechUnionDlg>(parent);
    case IDD_KEYBOARD_SET: return std::make_unique<CKeyboardSet>();
    default: return nullptr;
    }
}

// No entry of pages may be null, since the template id is read before AddSettingsPage tests the
// pointer. The pages must outlive the call and remain the caller's to free.
INT_PTR RunSystemSettingsSheet(const std::string& caption, CWnd* parent, const std::vector<CPropertyPage*>& pages,
                               int start)
{
    CSystemSetProSheet sheet(caption.c_str(), parent);
    for (CPropertyPage* page : pages)
        sheet.AddSettingsPage(page, int32_t(page->GetTemplateId()), CSystemSetProSheet::kPageNotOwned);
    sheet.SetStartPage(start);
    return sheet.DoModal();
}
