/*
 * Lets the user pick, order and edit the tabs of a report page and stores them when OK is pressed.
 * OnInitDialog fills the market combo in market mode, then the source tree and the chosen list;
 * OnAdd turns a tree item into a list line with a definition. A line's item data points to a
 * TabRecord owned by m_records, so the list box gives the order and names while the records give
 * the definitions. The edits stay in these two until OnOK writes them to the user ini file or, in
 * list mode, to m_tabList.
 */
#include "VlmTabManageSet.h"

#include "ReportTabDefinition.h"
#include "TabListResources.h"
#include "VlmTabPropertySet.h"

#include <BlockLists.h>
#include <PublicData.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNewTabDlg, CQuorBaseDialog)
IMPLEMENT_DYNAMIC(CVlmTabManageSet, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CVlmTabManageSet, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_TAB_MARKET_COMBO, &CVlmTabManageSet::OnMarketChanged)
    ON_COMMAND(IDC_TAB_ADD, &CVlmTabManageSet::OnAdd)
    ON_COMMAND(IDC_TAB_REMOVE, &CVlmTabManageSet::OnRemove)
    ON_COMMAND(IDC_TAB_REMOVE_ALL, &CVlmTabManageSet::OnRemoveAll)
    ON_COMMAND(IDC_TAB_UP, &CVlmTabManageSet::OnMoveUp)
    ON_COMMAND(IDC_TAB_DOWN, &CVlmTabManageSet::OnMoveDown)
    ON_COMMAND(IDC_TAB_PROPERTY, &CVlmTabManageSet::OnTabProperty)
    ON_COMMAND(IDC_TAB_RESTORE, &CVlmTabManageSet::OnRestore)
    ON_COMMAND(IDC_TAB_NEW_SECTION, &CVlmTabManageSet::OnNewSection)
    ON_CONTROL(LBN_DBLCLK, IDC_TAB_CHOSEN_LIST, &CVlmTabManageSet::OnRemove)
    ON_CONTROL(LBN_SETFOCUS, IDC_TAB_CHOSEN_LIST, &CVlmTabManageSet::OnListFocus)
    ON_NOTIFY(NM_SETFOCUS, IDC_TAB_SOURCE_TREE, &CVlmTabManageSet::OnTreeFocus)
    ON_NOTIFY(NM_DBLCLK, IDC_TAB_SOURCE_TREE, &CVlmTabManageSet::OnTreeDoubleClick)
END_MESSAGE_MAP()

namespace {

constexpr int kTabImageCell = 16;
// Item data of tree entries that carry no market code.
constexpr intptr_t kNoCode = -1;
constexpr uint16_t kExcludedBlockMarket = 0x1400;
constexpr uint16_t kExcludedDefaultMarket = 0xF000;
constexpr int kUserBlockList = 241;
constexpr int kAllBlockList = 243;
constexpr const char* kTabNameWord = "市场名";

std::string TabSettingFile(const char* name)
{
    return GetSysPath(SysPathSetting) + name;
}

std::vector<std::string> TabSectionNames(const char* file)
{
    std::vector<std::string> names;
    ReadProfileSectionNames(nullptr, names, TabSettingFile(file).c_str());
    return names;
}

// A key holding "市场名" shows the name of the sub-market its code names.
std::string TabDisplayName(const std::string& key, const std::string& definition)
{
    // The definition must have at least three fields when the key holds the word, since the third
    // is read unchecked; FillChosenList tests this first.
    if (FindText(key, kTabNameWord) == std::string::npos)
        return key;
    const std::vector<std::string> fields = SplitTabDefinition(definition);
    // The third field is read as hexadecimal: "1200" becomes 0x1200, which is 4608.
    const std::string name = SubMarketNameOf(uint16_t(std::strtoul(fields[2].c_str(), nullptr, 16)));
    return name.empty() ? key : name;
}

std::vector<std::string> BlockNames(int kind)
{
    std::vector<std::string> names;
    // Without public data the result is an empty list, and the tree just lacks these blocks.
    if (CPublicData* data = GetPublicData())
        data->ListBlocks(kind, &names, nullptr, nullptr);
    return names;
}

std::vector<std::string> SystemBlockSections()
{
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, GetBlockDefPath().c_str());
    // The user's own blocks are listed under a root of their own, so their section is taken out
    // here.
    sections.erase(std::remove(sections.begin(), sections.end(), std::string(kUserBlockSection)), sections.end());
    return sections;
}

}  // namespace

// ---------------------------------------------------------------- CNewTabDlg
CNewTabDlg::CNewTabDlg(CWnd* pParent) : CQuorBaseDialog(IDD_NEW_TAB, pParent)
{
    RegisterTabListResources();
}

void CNewTabDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_TAB_NAME, m_strName);
}

BOOL CNewTabDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (CWnd* edit = GetDlgItem(IDC_NEW_TAB_NAME)) {
        // The focus is set by hand and the whole name selected, so typing replaces it. The FALSE
        // returned below keeps the dialog manager from moving the focus again.
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;
}

// ---------------------------------------------------------------- CVlmTabManageSet
CVlmTabManageSet::CVlmTabManageSet(CWnd* pParent) : CQuorBaseDialog(IDD_TAB_MANAGE, pParent)
{
    RegisterTabListResources();
}

CVlmTabManageSet::~CVlmTabManageSet() = default;

void CVlmTabManageSet::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB_SOURCE_TREE, m_sources);
    DDX_Control(pDX, IDC_TAB_CHOSEN_LIST, m_chosen);
    DDX_Control(pDX, IDC_TAB_MARKET_COMBO, m_markets);
}

BOOL CVlmTabManageSet::OnInitDialog()
{
    // The base call comes first because it runs the data exchange that binds the tree, list and
    // combo members used below.
    CQuorBaseDialog::OnInitDialog();
    // The caller sets m_nMode before the dialog opens. In list mode there is no section to choose,
    // restore or create, so those controls are hidden.
    if (m_nMode == kMarketMode) {
        FillMarketCombo();
    } else {
        for (UINT id : {UINT(IDC_TAB_MARKET_COMBO), UINT(IDC_TAB_RESTORE), UINT(IDC_TAB_NEW_SECTION)})
            if (CWnd* control = GetDlgItem(int(id)))
                control->ShowWindow(SW_HIDE);
    }
    // In market mode the combo is filled before this point, because it may change m_strMarketName,
    // which FillChosenList uses to find its section.
    FillSourceTree();
    FillChosenList(false);
    if (CWnd* property = GetDlgItem(IDC_TAB_PROPERTY))
        property->EnableWindow(FALSE);
    return TRUE;
}

void CVlmTabManageSet::FillMarketCombo()
{
    // The shipped file serves only when the user file has no sections at all; the two are not
    // merged.
    std::vector<std::string> sections = TabSectionNames(kReportTabUserFile);
    if (sections.empty())
        sections = TabSectionNames(kReportTabFile);
    int index = 0;
    for (const std::string& section : sections) {
        if (section != kTabStyleSection)
            m_markets.SetItemData(m_markets.AddString(MarketSectionDisplayName(section).c_str()), DWORD_PTR(index));
        ++index;
    }
    // If the caller's section is not listed, the first one is selected and its name taken over, so
    // that combo and m_strMarketName agree. With an empty combo the name stays as it was.
    const int current = m_markets.FindStringExact(-1, m_strMarketName.c_str());
    if (current >= 0) {
        m_markets.SetCurSel(current);
    } else if (m_markets.GetCount() > 0) {
        m_markets.SetCurSel(0);
        m_markets.GetLBText(0, m_strMarketName);
    }
}

// The picture follows from the parent alone: a root gets the folder, anything below it the item
// picture, even a block section that has children.
HTREEITEM CVlmTabManageSet::InsertSource(const std::string& text, intptr_t data, HTREEITEM parent)
{
    const int image = parent == TVI_ROOT ? kTabImageFolder : kTabImageItem;
    const HTREEITEM item = m_sources.InsertItem(text.c_str(), image, image, parent);
    m_sources.SetItemData(item, DWORD_PTR(data));
    return item;
}

void CVlmTabManageSet::FillMarketRoot(HTREEITEM root, uint16_t marketClass)
{
    std::vector<MarketRecord*> markets;
    // Held until the function returns, because the records reached through these pointers belong
    // to the shared stock tables.
    auto lock = LockStockTables();
    GetMarketsOfClass(marketClass, markets);
    for (const MarketRecord* market : markets)
        for (int i = 0; i < market->subMarketCount && i < MarketInfoFixed::MaxSubMarkets; ++i) {
            const SubMarketInfo& sub = market->subMarkets[i];
            // Unused slots and sub-markets without stocks are skipped. The market type becomes the
            // item data, which OnAdd passes on as the tab's code.
            if (sub.name[0] && sub.stockCount > 0)
                InsertSource(RecordText(sub.name), sub.marketType, root);
        }
}

void CVlmTabManageSet::FillSourceTree()
{
    // The tree control does not own its image list, so the list is a member that lives as long as
    // the dialog. If it can't be created, the tree works without pictures.
    if (m_images.Create(IDB_TAB_SOURCE_TREE, kTabImageCell, 0, RGB(255, 0, 255)))
        m_sources.SetImageList(&m_images, TVSIL_NORMAL);
    // The fixed roots are inserted before the market roots, and their handles are kept so that
    // they can be filled further down.
    const HTREEITEM all = InsertSource("全部", kNoCode);
    const HTREEITEM allBlocks = InsertSource("所有板块", kNoCode);
    const HTREEITEM systemBlocks = InsertSource("系统板块", kNoCode);
    const HTREEITEM ownBlocks = InsertSource("自选板块", kNoCode);
    for (const MarketWord& entry : kMarketWords)
        FillMarketRoot(InsertSource(entry.word, entry.marketClass), entry.marketClass);

    // Read once and used twice, under "全部" and again under "所有板块".
    const std::vector<std::string> blocks = BlockNames(kAllBlockList);
    InsertSource("自选板块", kNoCode, all);
    InsertSource("系统板块", kNoCode, all);
    for (const TabSubMarket& market : ListTabSubMarkets())
        if (market.marketType != kExcludedBlockMarket && market.marketType != kExcludedDefaultMarket)
            InsertSource(market.name, market.marketType, all);
    for (const std::string& block : blocks)
        InsertSource(block, kNoCode, all);

    InsertSource("自选板块", kNoCode, allBlocks);
    InsertSource("系统板块", kNoCode, allBlocks);
    for (const std::string& block : blocks)
        InsertSource(block, kNoCode, allBlocks);

    const std::string blockDef = GetBlockDefPath();
    for (const std::string& section : SystemBlockSections()) {
        // A section folder carries 0 where the blocks below it carry kNoCode, so
        // ComposeAddedTabDefinition receives different data for the two.
        const HTREEITEM folder = InsertSource(section, 0, systemBlocks);
        std::vector<std::string> keys;
        ReadProfileSectionNames(section.c_str(), keys, blockDef.c_str());
        for (const std::string& key : keys)
            InsertSource(key, kNoCode, folder);
    }
    for (const std::string& block : BlockNames(kUserBlockList))
        InsertSource(block, kNoCode, ownBlocks);
}

void CVlmTabManageSet::AppendEntry(const std::string& name, intptr_t code, const std::string& definition)
{
    // Each record has its own allocation, so the pointer in the list box stays valid when
    // m_records grows. Records are not freed when their line goes; they live as long as the
    // dialog.
    m_records.push_back(std::make_unique<TabRecord>(TabRecord{code, definition}));
    m_chosen.SetItemData(m_chosen.AddString(name.c_str()), reinterpret_cast<DWORD_PTR>(m_records.back().get()));
}

CVlmTabManageSet::TabRecord* CVlmTabManageSet::RecordAt(int index) const
{
    // A negative index is the list box's answer for no selection and gives null, so callers can
    // pass GetCurSel directly.
    return index < 0 ? nullptr : reinterpret_cast<TabRecord*>(m_chosen.GetItemData(index));
}

// Rebuilds the list from its source and drops what the user changed in it. List mode reads
// m_tabList and ignores shippedOnly.
void CVlmTabManageSet::FillChosenList(bool shippedOnly)
{
    m_chosen.ResetContent();
    std::vector<std::pair<std::string, std::string>> entries;
    if (m_nMode == kListMode) {
        for (const std::string& text : m_tabList)
            if (const size_t equals = text.find('='); equals != std::string::npos)
                entries.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    } else {
        const std::string code = MarketSectionCode(m_strMarketName);
        std::string file = TabSettingFile(kReportTabUserFile);
        std::vector<std::string> keys;
        // The shipped file is read on request, or when the user file has no keys for this section.
        // The file name changes along with the keys, so the definitions below come from the file
        // that listed them.
        if (shippedOnly || !ReadProfileSectionNames(code.c_str(), keys, file.c_str()) || keys.empty()) {
            file = TabSettingFile(kReportTabFile);
            keys.clear();
            ReadProfileSectionNames(code.c_str(), keys, file.c_str());
        }
        for (const std::string& key : keys)
            entries.emplace_back(key, ReadProfileStringGrow(code.c_str(), key.c_str(), "", file.c_str()));
    }
    for (const auto& [key, definition] : entries)
        if (SplitTabDefinition(definition).size() >= 3)
            AppendEntry(TabDisplayName(key, definition), TabCode(definition), definition);
}

void CVlmTabManageSet::OnMarketChanged()
{
    const int selected = m_markets.GetCurSel();
    if (selected < 0)
        return;
    m_markets.GetLBText(selected, m_strMarketName);
    // The new section is read from file; changes to the section shown before are not carried over,
    // and OnOK saves only the one shown then.
    FillChosenList(false);
}

void CVlmTabManageSet::OnAdd()
{
    const HTREEITEM item = m_sources.GetSelectedItem();
    if (!item)
        return;
    const std::string text = m_sources.GetItemText(item);
    const auto data = intptr_t(m_sources.GetItemData(item));
    // Names have to be unique because SaveMarketSection uses them as ini keys, where a second tab
    // of the same name would overwrite the first.
    if (m_chosen.FindStringExact(-1, text.c_str()) >= 0)
        return;
    const std::string definition = ComposeAddedTabDefinition(text, data, m_strMarketName);
    // An empty definition means that the item can't become a tab, and nothing is added.
    if (definition.empty())
        return;
    AppendEntry(text, data, definition);
    m_chosen.SetCurSel(m_chosen.GetCount() - 1);
}

void CVlmTabManageSet::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    OnAdd();
    *result = 0;
}

void CVlmTabManageSet::OnRemove()
{
    const int selected = m_chosen.GetCurSel();
    if (selected < 0)
        return;
    m_chosen.DeleteString(UINT(selected));
    m_chosen.SetCurSel(std::min(selected, m_chosen.GetCount() - 1));
}

void CVlmTabManageSet::OnRemoveAll()
{
    m_chosen.ResetContent();
}

void CVlmTabManageSet::SwapWithNeighbour(int offset)
{
    const int selected = m_chosen.GetCurSel();
    // With nothing selected, selected is -1 and a move down would give 0, a valid line; so
    // selected is tested on its own below.
    const int other = selected + offset;
    if (selected < 0 || other < 0 || other >= m_chosen.GetCount())
        return;
    std::string text;
    m_chosen.GetText(selected, text);
    // Text and record pointer are read before the line is deleted, since they go with it. The
    // record itself stays in m_records.
    const DWORD_PTR record = m_chosen.GetItemData(selected);
    m_chosen.DeleteString(UINT(selected));
    // The index counts after the deletion: moving B down in A, B, C leaves A, C, and inserting at
    // 2 gives A, C, B.
    m_chosen.InsertString(other, text.c_str());
    m_chosen.SetItemData(other, record);
    m_chosen.SetCurSel(other);
}

void CVlmTabManageSet::OnMoveUp()
{
    SwapWithNeighbour(-1);
}

void CVlmTabManageSet::OnMoveDown()
{
    SwapWithNeighbour(1);
}

void CVlmTabManageSet::OnListFocus()
{
    // The property button follows the side last focused and works on the chosen list alone. The
    // list can have the focus without a selection, so OnTabProperty still checks for a record.
    if (CWnd* property = GetDlgItem(IDC_TAB_PROPERTY))
        property->EnableWindow(TRUE);
}

void CVlmTabManageSet::OnTreeFocus(NMHDR*, LRESULT* result)
{
    if (CWnd* property = GetDlgItem(IDC_TAB_PROPERTY))
        property->EnableWindow(FALSE);
    *result = 0;
}

void CVlmTabManageSet::OnTabProperty()
{
    const int selected = m_chosen.GetCurSel();
    TabRecord* record = RecordAt(selected);
    if (!record) {
        AfxMessageBox("请选择要设置的Tab");
        return;
    }
    std::string name;
    m_chosen.GetText(selected, name);
    VlmTabPropertySet property(name, record->definition, this);
    // Only the definition is replaced, and only on OK; the line's name and the record's code stay
    // as they are.
    if (property.DoModal() == IDOK)
        record->definition = property.m_strDefinition;
}

void CVlmTabManageSet::OnRestore()
{
    // Loads the shipped tabs into the list, while the user file keeps its own until OnOK.
    if (m_nMode == kMarketMode)
        FillChosenList(true);
}

void CVlmTabManageSet::OnNewSection()
{
    CNewTabDlg input(this);
    if (input.DoModal() != IDOK)
        return;
    // A name already in the combo is selected, not added twice. A new one exists only in the combo
    // until OnOK writes its section.
    int index = m_markets.FindStringExact(-1, input.m_strName.c_str());
    if (index < 0)
        index = m_markets.AddString(input.m_strName.c_str());
    m_markets.SetCurSel(index);
    m_strMarketName = input.m_strName;
    FillChosenList(false);
}

void CVlmTabManageSet::SaveMarketSection()
{
    // The section is emptied first, so removed tabs don't survive, and then written in list order,
    // which is the order the tabs are read back in.
    const std::string code = MarketSectionCode(m_strMarketName);
    const std::string file = TabSettingFile(kReportTabUserFile);
    // An empty list still leaves the section, with no keys.
    WritePrivateProfileSection(code.c_str(), "\0", file.c_str());
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        const TabRecord* record = RecordAt(i);
        if (!record || record->definition.empty())
            continue;
        std::string name;
        m_chosen.GetText(i, name);
        // The key is the name as displayed, so a tab loaded under a "市场名" key is stored under its
        // sub-market's name if one was found.
        WritePrivateProfileString(code.c_str(), name.c_str(), record->definition.c_str(), file.c_str());
    }
}

void CVlmTabManageSet::OnOK()
{
    if (m_nMode == kListMode) {
        m_tabList.clear();
        for (int i = 0; i < m_chosen.GetCount(); ++i)
            if (const TabRecord* record = RecordAt(i)) {
                std::string name;
                m_chosen.GetText(i, name);
                // The same "name=definition" form that FillChosenList splits, so the caller can
                // hand the result in again.
                m_tabList.push_back(name + "=" + record->definition);
            }
    } else {
        SaveMarketSection();
    }
    // Called last, because it ends the dialog and the lists must be read from the controls before
    // that.
    CQuorBaseDialog::OnOK();
}
