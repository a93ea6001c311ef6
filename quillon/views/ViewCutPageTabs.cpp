// The indicator tabs of chart pages: headings, formula tabs, command tabs
// and the user's indicator templates kept in AdvanceFile.cfg.
#include "ViewCutPage.h"

#include "QuorCoolTab.h"
#include "ViewResources.h"

#include <BlockFile.h>
#include <DlgPublicInput.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaLookups.h>
#include <PageFrame.h>
#include <MainWindow.h>
#include <RegisteredMessages.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Menu.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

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

// A caret anywhere in the text selects the marked style. The text itself is not changed, so the
// caret is still in it when the tab is inserted.
UINT StyleOf(const std::string& text) { return text.find('^') != std::string::npos ? kMarkedTabStyle : kPlainTabStyle; }

// Splits on semicolons, drops empty pieces and keeps the order. For "MA;;VOL" start goes 0, 3, 4,
// 8: "MA" is kept, the empty piece at 3 skipped, "VOL" kept, and 8 is past the length of 7.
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

// Appends one tab, to the page's own strip when strip is null, and returns FALSE if there is
// neither. What data holds depends on kind: an expression pointer for a formula tab, an integer id
// cast to a pointer for a command tab, null for headings and templates.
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

// The first item becomes the heading, the rest formula tabs, and a command tab closes the row:
// "指标;MACD;KDJ" gives four tabs. A list without items returns -1 before any tab is added, so a
// caller can fall back to another source without mixing the two.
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

// Builds tabs from a menu resource. Ids that read as -3, -4 or -5 are taken as the tab's kind;
// other ids become the data of a command tab. Returns -1 if the menu does not load, 0 if it has no
// entries and 1 otherwise, even when entries were skipped.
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
        // GetMenuItemID returns an unsigned value, so 0xFFFFFFFD has to become -3 before it can
        // match a kind. The kinds -4 and -5 are the companion kinds that RunIndicatorTab handles.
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

// Adds a tab for each name in the section, where SaveIndicatorTemplate writes them as keys. The
// tab carries only the name; its groups are read from the file when it is run.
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

namespace cutpagetabs {
std::string TrendIndicatorList() { return ReadAdvanceValue("分时分析", "底部技术指标列表"); }
}  // namespace cutpagetabs

bool CViewCutPage::HasTrendIndicatorList() { return !cutpagetabs::TrendIndicatorList().empty(); }

int CViewCutPage::FillTrendIndicatorTabs(CQuorCoolTab* strip, BOOL clear)
{
    if (clear && strip)
        strip->DeleteAllItems();
    const std::string list = cutpagetabs::TrendIndicatorList();
    // A list of semicolons alone is not empty but yields no items, so the -1 is needed to reach
    // the menu in that case too.
    if (list.empty() || FillTabsFromList(list, strip) < 0)
        FillTabsFromMenu(kMenuTrendIndicators, strip);
    return 0;
}

// The name is the key, so saving under an existing name replaces that template. Each page family
// has its own section, and the same name can exist in both.
BOOL CViewCutPage::SaveIndicatorTemplate(const std::string& section, const std::string& name, const std::string& list)
{
    if (!cutpagetabs::IsTemplateName(name))
        return FALSE;
    return WritePrivateProfileString(section.c_str(), name.c_str(), list.c_str(), GetAdvanceFilePath().c_str());
}

// Makes a tab from each named CExpression and passes over other values. With a null or empty
// collection it returns 0 and adds nothing, not even the closing command tab.
int CViewCutPage::FillTabsFromFormulas(const std::vector<CValue*>* formulas, CQuorCoolTab* strip)
{
    using namespace cutpagetabs;
    if (!formulas || formulas->empty())
        return 0;
    for (CValue* value : *formulas)
        if (auto* formula = dynamic_cast<CExpression*>(value); formula && !formula->GetName().empty())
            AddTabItem(formula->GetName(), formula, kFormulaKind, FALSE, kPlainTabStyle, strip);
    AddTabItem("其他指标...", reinterpret_cast<void*>(intptr_t{kMoreIndicatorsCommand}), kCommandKind, FALSE,
               kPlainTabStyle, strip);
    return 1;
}

int CViewCutPage::FillDailyIndicatorTabs(CQuorCoolTab* strip, BOOL clear)
{
    if (clear && strip)
        strip->DeleteAllItems();
    const std::string list = cutpagetabs::ReadAdvanceValue("日线分析", "底部技术指标列表");
    // The configured list wins. If it yields no items, the tabs follow the order of the formula
    // map, and without a map none are added.
    if (list.empty() || FillTabsFromList(list, strip) < 0) {
        CExpressionMap* formulas = GetExpressionMap();
        FillTabsFromFormulas(formulas ? formulas->GetOrder() : nullptr, strip);
    }
    return 0;
}

// ---------------------------------------------------------------- tab choices

namespace cutpagetabs {

constexpr int kIndicatorHeading = 0x2000000;
constexpr int kTemplateHeading = 0x4000000;
constexpr int kSaveTemplateKind = -7;
constexpr int kHideCompanionKind = -5;
constexpr int kShowCompanionKind = -4;
constexpr uint32_t kTabMenuFlag = 0x1000;
constexpr WPARAM kDragGroups = 4103;
constexpr WPARAM kDragFormula = 4098;
constexpr WPARAM kDragIndicatorList = 4116;
constexpr uint32_t kViewFundamental = 0x20000;

enum class PageFamily { Technical, Trend, Other };

// Sorts page kinds by the template section and fill method they use: 105 is Technical, 113 is
// Trend. Templates are neither saved nor applied for Other.
PageFamily FamilyOf(int32_t kind)
{
    if (kind == 36 || kind == 105)
        return PageFamily::Technical;
    if (kind == 96 || kind == 113 || kind == 115)
        return PageFamily::Trend;
    return PageFamily::Other;
}

// Anything but Technical gets the trend section, so callers must turn Other away first.
const char* TemplateSection(PageFamily family)
{
    return family == PageFamily::Technical ? "技术-Tab公式分组" : "分时-Tab公式分组";
}

}  // namespace cutpagetabs

// Returns a reference to one shared asker, so assigning to it replaces the dialog for all pages.
// Returning false cancels the save.
std::function<bool(CWnd* parent, std::string& name)>& CViewCutPage::TemplateNameAsker()
{
    static std::function<bool(CWnd*, std::string&)> asker = [](CWnd* parent, std::string& name) {
        CDlgInputName dialog(parent);
        if (dialog.DoModal() != IDOK)
            return false;
        name = dialog.m_strName;
        return true;
    };
    return asker;
}

// Handles the strip's notices. The meaning of wParam changes with the code: a CoolTabItem pointer
// for kTabItemRan, a tab index for the codes that get past the switch. The pointer case must
// therefore return before GetItem is reached.
LRESULT CViewCutPage::OnIndicatorTabChanged(WPARAM wParam, LPARAM lParam)
{
    using namespace cutpagetabs;
    const auto* notice = reinterpret_cast<const CoolTabNotice*>(lParam);
    auto* strip = dynamic_cast<CQuorCoolTab*>(GetCoolTab());
    if (!strip || !notice)
        return 0;
    const PageFamily family = FamilyOf(m_pageItem.value0);
    switch (notice->Code) {
    case kTabHover:
    case kTabLeftItemRightClick:
    case kTabSelectedAgain:
        return 0;
    case kTabItemRan: {
        const auto* item = reinterpret_cast<const CoolTabItem*>(wParam);
        if (!item || family == PageFamily::Other)
            return 0;
        // Running a heading swaps the strip's whole contents. The fill empties the strip first, so
        // item is not read after it.
        if (item->Kind == kIndicatorHeading)
            family == PageFamily::Technical ? FillDailyIndicatorTabs(strip, TRUE) : FillTrendIndicatorTabs(strip, TRUE);
        else if (item->Kind == kTemplateHeading)
            FillTemplateTabs(TemplateSection(family), strip, TRUE);
        return 0;
    }
    default:
        break;
    }
    // The index counts within the strip that sent the notice, which need not be the page's own.
    if (notice->Code == kTabSelected && notice->strip)
        strip = notice->strip;
    CoolTabItem* item = strip->GetItem(static_cast<int>(wParam));
    if (!item)
        return 0;
    // The formula is looked up by name on each selection, so what is sent does not depend on the
    // pointer stored when the tab was added.
    if (item->Kind == kFormulaKind)
        item->Data = FindExpression(item->Text, kFormulaLookupKind);
    CPageFrame* frame = ActivePageFrame();
    if (!frame)
        return 0;
    SwitchFocusView(frame, this);
    RunIndicatorTab(*item, *strip, *frame);
    return 0;
}

// Carries out a tab by its kind. Template and companion tabs send their groups to this page, while
// formula and command tabs go to the frame. FillTemplateTabs empties the strip, so item must not
// be used after it.
void CViewCutPage::RunIndicatorTab(CoolTabItem& item, CQuorCoolTab& strip, CPageFrame& frame)
{
    using namespace cutpagetabs;
    const PageFamily family = FamilyOf(m_pageItem.value0);
    switch (item.Kind) {
    case kSaveTemplateKind: {
        std::string name;
        if (family == PageFamily::Other || !TemplateNameAsker() || !TemplateNameAsker()(this, name))
            return;
        std::string list;
        // SendMessage returns only after the message is handled, so passing the address of a local
        // is valid. A zero answer saves nothing, and the tabs are refilled only after a successful
        // write, which brings in the new name.
        if (SendMessage(g_msgCompileDragData, kDragIndicatorList, reinterpret_cast<LPARAM>(&list)) &&
            SaveIndicatorTemplate(TemplateSection(family), name, list))
            FillTemplateTabs(TemplateSection(family), &strip, TRUE);
        return;
    }
    case kTemplateKind: {
        if (family == PageFamily::Other)
            return;
        std::vector<IndicatorGroupRecord> groups;
        if (ReadIndicatorLists(item.Text, groups, TemplateSection(family), GetAdvanceFilePath()) > 0)
            SendMessage(g_msgCompileDragData, kDragGroups, reinterpret_cast<LPARAM>(&groups));
        return;
    }
    case kFormulaKind:
        frame.SendMessage(g_msgCompileDragData, kDragFormula, reinterpret_cast<LPARAM>(item.Data));
        return;
    case kCommandKind:
        // The flag decides how the integer in Data is read: as a menu resource id or as a command
        // id.
        if (item.Flags & kTabMenuFlag)
            ShowTabMenu(static_cast<UINT>(reinterpret_cast<uintptr_t>(item.Data)), frame);
        else
            frame.SendMessage(WM_COMMAND, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(item.Data)), 0);
        return;
    case kHideCompanionKind:
    case kShowCompanionKind:
        ShowCompanionGroups(item, strip, item.Kind == kShowCompanionKind);
        return;
    default:
        return;
    }
}

void CViewCutPage::ShowTabMenu(UINT menuId, CPageFrame& frame)
{
    RegisterViewResources();
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        popup = &menu;
    std::string back;
    if (CKxBase* main = GetMainObject())
        main->GetBackMenuText(back);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    TrackContextMenu(this, cursor.x, cursor.y, popup, &frame);
}

// Shows or hides the linked strip, then applies the groups stored under the tab's text. The strip
// is switched even when no groups are found.
void CViewCutPage::ShowCompanionGroups(const CoolTabItem& item, CQuorCoolTab& strip, bool show)
{
    strip.ShowLinkedStrip(show, this);
    std::vector<IndicatorGroupRecord> groups;
    if (ReadIndicatorLists(item.Text, groups, "Tab公式分组", "") <= 0)
        return;
    // The last group's name picks the companion tab; if no tab has that name, the selection stays.
    // The return above keeps back() from being called on an empty result.
    if (auto* companion = dynamic_cast<CQuorCoolTab*>(strip.LinkedStrip()))
        if (const int index = companion->FindItemByText(groups.back().name); index >= 0) {
            companion->SetCurSel(index);
            companion->Invalidate();
        }
    SendMessage(g_msgCompileDragData, cutpagetabs::kDragGroups, reinterpret_cast<LPARAM>(&groups));
}

// ---------------------------------------------------------------- caption

void CViewCutPage::UpdateCaption(int flag)
{
    (void)flag;
    std::string caption;
    // Fundamental views take the stock from the parent frame and use a fixed heading when the
    // frame or stock is missing.
    if (TestViewFlags(cutpagetabs::kViewFundamental)) {
        CPageFrame* frame = GetParentChildFrame();
        const StockCodeInfo* stock = frame ? frame->GetCurrentStock() : nullptr;
        caption = stock ? stock->GetName() : "基本面分析";
    } else {
        GetCaptionText(caption);
    }
    if (auto* main = dynamic_cast<CMainWindow*>(AfxGetMainWnd()))
        main->UpdateMainWindowCaption(caption);
}
