/*
 * Turns a tab's definition string into three combo box choices and, on OK, composes a new string
 * from them. Opening the dialog parses m_strDefinition into a page tag, a market name and a popup
 * name, then fills the boxes and selects what was parsed. The popup list depends on the chosen
 * page tag, so it is rebuilt whenever that choice changes. The caller reads the outcome back from
 * m_strDefinition.
 */
#include "VlmTabPropertySet.h"

#include "ReportTabDefinition.h"
#include "TabListResources.h"

#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>

#include <cstdlib>

IMPLEMENT_DYNAMIC(VlmTabPropertySet, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(VlmTabPropertySet, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_TAB_PAGE_TAG, &VlmTabPropertySet::OnPageTagChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_TAB_POPUP_MENU, &VlmTabPropertySet::OnPopupChanged)
END_MESSAGE_MAP()

namespace {

struct TabPageTagName {
    int32_t tag;
    const char* name;
};
constexpr TabPageTagName kTabPageTags[] = {{kTabPageBlock, "板块股"}, {kTabPageOwn, "自选股"}, {kTabPageClass, "分类股"}};

struct PopupMask {
    int32_t mask;
    const char* name;
};
// Masks are matched by equality, not bit by bit: popup field 40 reads back as 自选股, while 3 matches
// no entry and yields an empty name.
constexpr PopupMask kPopupMasks[] = {
    {1, "沪深股票"}, {2, "港股"},       {4, "期货"},       {8, "外盘"},         {10, "外汇"},
    {20, "板块"},    {40, "自选股"},    {80, "排名"},      {100, "自定义菜单"}, {200, "市场一级"},
};
constexpr int32_t kBlockMenuMask = 20;
constexpr int32_t kOwnMenuMask = 40;

// The masks the popup list offers for a page tag.
bool PopupFitsPageTag(int32_t mask, int32_t tag)
{
    if (tag == kTabPageBlock)
        return mask == kBlockMenuMask;
    if (tag == kTabPageOwn)
        return mask == kOwnMenuMask;
    // Other tags get the eight remaining entries, without the block and own-stock menus.
    return mask != kBlockMenuMask && mask != kOwnMenuMask;
}

// The box's widget takes its first entry as chosen; a tab shows only what
// its definition names.
void SelectComboText(CComboBox& combo, const std::string& text)
{
    combo.SetCurSel(text.empty() ? -1 : combo.FindStringExact(-1, text.c_str()));
}

}  // namespace

VlmTabPropertySet::VlmTabPropertySet(const std::string& tabName, const std::string& definition, CWnd* pParent)
    : CQuorBaseDialog(IDD_TAB_PROPERTY, pParent), m_strDefinition(definition), m_strTabName(tabName)
{
    RegisterTabListResources();
}

std::string VlmTabPropertySet::PopupMaskName(int32_t mask)
{
    for (const PopupMask& entry : kPopupMasks)
        if (entry.mask == mask)
            return entry.name;
    return {};
}

void VlmTabPropertySet::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB_PAGE_TAG, m_pageTags);
    DDX_Control(pDX, IDC_TAB_MARKET_CLASS, m_markets);
    DDX_Control(pDX, IDC_TAB_POPUP_MENU, m_popups);
}

void VlmTabPropertySet::ParseDefinition()
{
    const std::vector<std::string> fields = SplitTabDefinition(m_strDefinition);
    // A shorter definition leaves the page tag at -1 and both names empty, so the dialog opens
    // with nothing chosen.
    if (fields.size() <= 2)
        return;
    m_nPageTag = fields[1].empty() ? kTabPageBlock : std::atoi(fields[1].c_str());
    // Field 2 is read as one hexadecimal market type. With a comma in it no market name is set,
    // and the market box starts unselected.
    if (fields[2].find(',') == std::string::npos)
        m_strMarketName = SubMarketNameOf(uint16_t(std::strtoul(fields[2].c_str(), nullptr, 16)));
    if (fields.size() > 4)
        m_strPopupName = PopupMaskName(std::atoi(fields[4].c_str()));
}

BOOL VlmTabPropertySet::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowText((m_strTabName + "属性设置").c_str());
    // Has to come before the boxes are filled, because the selections below use the parsed names
    // and tag.
    ParseDefinition();
    for (const TabSubMarket& market : ListTabSubMarkets())
        m_markets.SetItemData(m_markets.AddString(market.name.c_str()), market.marketType);
    SelectComboText(m_markets, m_strMarketName);
    int tagIndex = -1;
    for (const TabPageTagName& entry : kTabPageTags) {
        const int index = m_pageTags.AddString(entry.name);
        m_pageTags.SetItemData(index, DWORD_PTR(entry.tag));
        if (entry.tag == m_nPageTag)
            tagIndex = index;
    }
    m_pageTags.SetCurSel(tagIndex);
    // Reads the page tag box's current selection, so it has to follow SetCurSel.
    FillPopupMenus();
    return TRUE;
}

void VlmTabPropertySet::FillPopupMenus()
{
    m_popups.ResetContent();
    const int selected = m_pageTags.GetCurSel();
    if (selected < 0)
        return;
    const auto tag = int32_t(m_pageTags.GetItemData(selected));
    // The blank entry goes in first, at index 0, where OnOK takes it to mean no popup menu.
    m_popups.SetItemData(m_popups.AddString(""), 0);
    for (const PopupMask& entry : kPopupMasks)
        if (PopupFitsPageTag(entry.mask, tag))
            m_popups.SetItemData(m_popups.AddString(entry.name), DWORD_PTR(entry.mask));
    // The wanted name is the one parsed on entry. If the list for a newly chosen tag lacks it,
    // nothing is selected.
    SelectComboText(m_popups, m_strPopupName);
}

void VlmTabPropertySet::OnPageTagChanged()
{
    FillPopupMenus();
}

void VlmTabPropertySet::OnPopupChanged()
{
    if (m_markets.GetCount() > 0 && m_markets.GetCurSel() < 0)
        AfxMessageBox("请选择市场类别!");
}

void VlmTabPropertySet::OnOK()
{
    const int tagIndex = m_pageTags.GetCurSel();
    if (tagIndex < 0) {
        AfxMessageBox("请选择页面标志!");
        return;
    }
    const int marketIndex = m_markets.GetCurSel();
    if (marketIndex < 0)
        return;
    // The field order has to agree with ParseDefinition: the tag is field 1, the market field 2,
    // the tab name field 3 and the popup mask field 4.
    std::string definition = "82;" + std::to_string(int32_t(m_pageTags.GetItemData(tagIndex))) + ";";
    definition += TabMarketTypeText(uint32_t(m_markets.GetItemData(marketIndex))) + ";" + m_strTabName + ";";
    // Index 0 is the blank entry and -1 means no selection; both leave the popup field out.
    // Choosing 板块 appends "20;".
    if (const int popup = m_popups.GetCurSel(); popup > 0)
        definition += std::to_string(int32_t(m_popups.GetItemData(popup))) + ";";
    m_strDefinition = definition;
    CQuorBaseDialog::OnOK();
}
