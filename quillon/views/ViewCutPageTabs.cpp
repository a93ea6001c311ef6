// The indicator tabs of chart pages: headings, formula tabs, command tabs
// and the user's indicator templates kept in AdvanceFile.cfg.
#include "ViewCutPage.h"

#include "QuorCoolTab.h"
#include "ViewResources.h"

#include <BlockFile.h>
#include <FormulaLookups.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Menu.h>
#include <kxplat/Profile.h>

namespace cutpagetabs {

constexpr int kHeadingKind = 4096;
constexpr int kCommandKind = -2;
constexpr int kFormulaKind = -3;
constexpr int kTemplateKind = -6;
constexpr UINT kPlainTabStyle = 0x200B;
constexpr UINT kMarkedTabStyle = 0x300B;
constexpr int kMoreIndicatorsCommand = 30072;
constexpr UINT kOnlineStockInfoCommand = 28696;
constexpr int kFormulaLookupKind = 1;

UINT StyleOf(const std::string& text) { return text.find('^') != std::string::npos ? kMarkedTabStyle : kPlainTabStyle; }

std::vector<std::string> NonEmptyItems(const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string ReadAdvanceValue(const char* section, const char* key)
{
    return ReadProfileStringGrow(section, key, "", GetAdvanceFilePath().c_str());
}

// A template name becomes a key line of the file: it must not hold what
// would start a section, end the key or break the line.
bool IsTemplateName(const std::string& name)
{
    return !name.empty() && name.find_first_of("=[]\r\n") == std::string::npos;
}

}  // namespace cutpagetabs

BOOL CViewCutPage::AddTabItem(const std::string& text, void* data, int kind, BOOL select, UINT style,
                              CQuorCoolTab* strip)
{
    if (!strip)
        strip = dynamic_cast<CQuorCoolTab*>(GetCoolTab());
    if (!strip)
        return FALSE;
    const int index = strip->GetItemCount();
    strip->InsertItem(style, index, text, kind, data);
    if (select)
        strip->SetCurSel(index);
    return TRUE;
}

int CViewCutPage::FillTabsFromList(const std::string& list, CQuorCoolTab* strip)
{
    using namespace cutpagetabs;
    const std::vector<std::string> items = NonEmptyItems(list);
    if (items.empty())
        return -1;
    AddTabItem(items.front(), nullptr, kHeadingKind, FALSE, StyleOf(items.front()) | kTabInsertLeftItem, strip);
    for (size_t i = 1; i < items.size(); ++i)
        AddTabItem(items[i], FindExpression(items[i], kFormulaLookupKind), kFormulaKind, FALSE, StyleOf(items[i]),
                   strip);
    AddTabItem("更多...", reinterpret_cast<void*>(intptr_t{kMoreIndicatorsCommand}), kCommandKind, FALSE,
               kPlainTabStyle, strip);
    return 1;
}

int CViewCutPage::FillTabsFromMenu(UINT menuId, CQuorCoolTab* strip)
{
    using namespace cutpagetabs;
    RegisterViewResources();
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return -1;
    const int count = static_cast<int>(menu.GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        const UINT id = menu.GetMenuItemID(i);
        std::string text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (text.size() > 128)
            text.resize(128);
        if (text.empty() || (id == kOnlineStockInfoCommand && !HasOnlineStockInfo()))
            continue;
        const int signedId = static_cast<int>(id);
        if (signedId == kFormulaKind)
            AddTabItem(text, FindExpression(text, kFormulaLookupKind), kFormulaKind, FALSE, StyleOf(text), strip);
        else if (signedId == -4 || signedId == -5)
            AddTabItem(text, nullptr, signedId, FALSE, StyleOf(text), strip);
        else
            AddTabItem(text, reinterpret_cast<void*>(static_cast<intptr_t>(id)), kCommandKind, FALSE, StyleOf(text),
                       strip);
    }
    return count > 0 ? 1 : 0;
}

int CViewCutPage::FillTemplateTabs(const std::string& section, CQuorCoolTab* strip, BOOL clear)
{
    using namespace cutpagetabs;
    if (clear && strip)
        strip->DeleteAllItems();
    std::vector<std::string> names;
    ReadProfileSectionNames(section.c_str(), names, GetAdvanceFilePath().c_str());
    for (const std::string& name : names)
        if (!name.empty())
            AddTabItem(name, nullptr, kTemplateKind, FALSE, kPlainTabStyle, strip);
    return names.empty() ? 0 : 1;
}

int CViewCutPage::FillTrendIndicatorTabs(CQuorCoolTab* strip, BOOL clear)
{
    if (clear && strip)
        strip->DeleteAllItems();
    const std::string list = cutpagetabs::ReadAdvanceValue("分时分析", "底部技术指标列表");
    if (list.empty() || FillTabsFromList(list, strip) < 0)
        FillTabsFromMenu(kMenuTrendIndicators, strip);
    return 0;
}

BOOL CViewCutPage::SaveIndicatorTemplate(const std::string& section, const std::string& name, const std::string& list)
{
    if (!cutpagetabs::IsTemplateName(name))
        return FALSE;
    return WritePrivateProfileString(section.c_str(), name.c_str(), list.c_str(), GetAdvanceFilePath().c_str());
}
