// The linked right panel of a cut page: its manager made by class name, the
// panel type and security it follows, and the tables it lends.
#include "ViewsTestSupport.h"

#include <CutBase.h>
#include <CutRMainManager.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RightPanelManager.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <TabRight.h>
#include <ViewCutPage.h>

#include <kxplat/CmdUI.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::RecordingObject;

namespace {

// Stands in for the right panel's manager class under its name.
class PanelManagerStandIn : public CCutBase, public IRightPanelManager {
public:
    static CRuntimeClass classStandIn;
    CRuntimeClass* GetRuntimeClass() const override { return &classStandIn; }
    static CObject* Create() { return new PanelManagerStandIn; }
    static PanelManagerStandIn* last;

    PanelManagerStandIn() : CCutBase(CRect()) { last = this; }
    ~PanelManagerStandIn() override
    {
        if (last == this)
            last = nullptr;
    }

    void RestorePanel(const StockCodeInfo* stock) override { restoredFor = stock ? stock->code.GetCodeString() : ""; }
    int SetPanelType(int type) override
    {
        panelTypes.push_back(type);
        panelType = type;
        return 0;
    }
    int GetPanelType() const override { return panelType; }
    uint16_t GetMarketClass() const override { return marketClass; }
    void SetMarketClass(uint16_t value) override { marketClass = value; }
    int GetLowerKind() const override { return lowerKind; }
    CKxBase* GetKindTable(int kind) override { return tables.count(kind) ? tables[kind] : nullptr; }
    int CompareStock(const StockCodeInfo* stock) override
    {
        return stock && shownCode != stock->code.GetCodeString() ? 1 : 0;
    }
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*) override
    {
        shownCode = stock->code.GetCodeString();
        changes.push_back(shownCode);
    }

    std::string restoredFor;
    std::vector<int> panelTypes;
    int panelType = 0;
    uint16_t marketClass = 0;
    int lowerKind = -1;
    std::map<int, CKxBase*> tables;
    std::string shownCode;
    std::vector<std::string> changes;
};
// The stand-in answers to the manager's class name while the real class's
// record goes by another name; the real class was registered first and
// would otherwise be the one made.
class RealManagerNameHidden {
public:
    RealManagerNameHidden() { RUNTIME_CLASS(CCutRMainManager)->m_lpszClassName = "CCutRMainManager (hidden)"; }
    ~RealManagerNameHidden() { RUNTIME_CLASS(CCutRMainManager)->m_lpszClassName = m_name; }
    RealManagerNameHidden(const RealManagerNameHidden&) = delete;
    RealManagerNameHidden& operator=(const RealManagerNameHidden&) = delete;

private:
    LPCSTR m_name = RUNTIME_CLASS(CCutRMainManager)->m_lpszClassName;
};

CRuntimeClass PanelManagerStandIn::classStandIn = {"CCutRMainManager", static_cast<int>(sizeof(PanelManagerStandIn)),
                                                   0xFFFF, &PanelManagerStandIn::Create, RUNTIME_CLASS(CCutBase)};
PanelManagerStandIn* PanelManagerStandIn::last = nullptr;

StockCodeInfo MakeStock(uint16_t market, const char* code)
{
    StockCodeInfo stock;
    stock.code.marketType = market;
    std::memcpy(stock.code.code, code, std::min<size_t>(std::strlen(code), 6));
    return stock;
}

class EmbeddedView : public CViewCutPage {
public:
    BOOL IsEmbedded() override { return TRUE; }
};

class LinkedPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = Make<CViewCutPage>(CRect(0, 0, 300, 200));
        right = Make<CViewCutPage>(CRect(300, 0, 400, 200));
        page->SetDataManager(&data);
        right->SetDataManager(&data);
        page->SetPageKind(3);  // a minute trend keeps a linked panel
        CViewCutPage::LinkViews(page, right);
    }

    template <class View>
    View* Make(const CRect& rect)
    {
        auto* view = new View;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &host, 1, nullptr));
        return view;
    }

    std::optional<RealManagerNameHidden> realManagerHidden{std::in_place};
    std::optional<KxClassInit> registration{std::in_place, &PanelManagerStandIn::classStandIn};
    CMainDataManager data;
    HostHooksScope scope;
    HostWindow host{420, 220};
    CViewCutPage* page = nullptr;
    CViewCutPage* right = nullptr;
    StockCodeInfo shanghai = MakeStock(0x1101, "600000");
    StockCodeInfo shenzhen = MakeStock(0x1201, "000001");
    StockCodeInfo future = MakeStock(0x4101, "IF2506");
};

TEST_F(LinkedPanelTest, TheManagerIsMadeByNameOnceAndOnlyWithADataManagerAndASecurity)
{
    EXPECT_EQ(right->GetRightPanelManager(nullptr), nullptr);  // no security anywhere
    CCutBase* made = right->GetRightPanelManager(&shanghai);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made, PanelManagerStandIn::last);
    EXPECT_EQ(PanelManagerStandIn::last->restoredFor, "600000");
    EXPECT_EQ(right->GetRightPanelManager(&shenzhen), made);
    EXPECT_EQ(right->GetObjectList(), std::vector<CKxBase*>{made});

    // Without a class of that name there is no manager.
    registration.reset();
    EXPECT_EQ(page->GetRightPanelManager(&shanghai), nullptr);
    // The program's own class makes the real panel.
    realManagerHidden.reset();
    auto* real = dynamic_cast<CCutRMainManager*>(page->GetRightPanelManager(&shanghai));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->GetPanelType(), 3);
    EXPECT_NE(real->LowerCut(), nullptr);
}

// 经纪代码, English Broker Name and 中文经纪名, as a Hong Kong page's menu
// sends them to the page, switch the broker pages of its linked panel.
TEST_F(LinkedPanelTest, ThePagesBrokerCommandsSwitchTheLinkedPanelsBrokerPages)
{
    realManagerHidden.reset();
    const StockCodeInfo hongKong = MakeStock(0x2101, "00700");
    auto* manager = dynamic_cast<CCutRMainManager*>(right->GetRightPanelManager(&hongKong));
    ASSERT_NE(manager, nullptr);
    manager->SelectTableKind(40016);
    ASSERT_EQ(manager->GetLowerKind(), 40016);
    const struct {
        UINT command;
        int kind;
    } steps[] = {{30200, 40014}, {30199, 40016}, {30200, 40014}, {30198, 40016}};
    for (const auto& step : steps) {
        page->SendMessage(WM_COMMAND, step.command, 0);
        EXPECT_EQ(manager->GetLowerKind(), step.kind) << step.command;
    }
}

// The kinds no tab lists are offered for the securities of their market.
TEST_F(LinkedPanelTest, ThePanelKindsWithoutATabAreEnabledForTheirMarket)
{
    realManagerHidden.reset();
    ApplyFreshBlock(ShanghaiBlock(20240102, {{"600000", "蒲帆银行", 0x1101}}));
    const StockCode code = MakeCode(0x1101, "600000");
    ASSERT_NE(right->GetRightPanelManager(GetStock(&code, false)), nullptr);
    PageItem item{};
    item.code = code;
    page->SetPageItem(&item);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (const UntabbedPanelKind& kind : UntabbedPanelKinds())
        menu.AppendMenu(MF_STRING, UINT(kind.kind), "");
    KxUpdateMenuCmdUI(&menu, page, FALSE);
    const std::map<UINT, bool> enabled = {{40031, true}, {40033, true}, {40013, false}, {40019, false}, {40028, false}};
    for (const auto& [kind, wanted] : enabled)
        EXPECT_EQ(!(menu.GetMenuState(kind, MF_BYCOMMAND) & MF_GRAYED), wanted) << kind;
    ReleaseAllMarkets();
}

TEST_F(LinkedPanelTest, TheFirstUpdateMakesThePanelLaterOnesSwitchOnlyWhatIsNotShown)
{
    // No manager yet: it is made for the security, given it and the type.
    EXPECT_FALSE(page->UpdateLinkedPanel(3, &shanghai, FALSE, page));
    PanelManagerStandIn* manager = PanelManagerStandIn::last;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->panelTypes, std::vector<int>{3});
    manager->marketClass = 0x1000;

    // The same type for a security of the same market class is shown; a new
    // security is still handed over.
    bool barPresent = true;
    scope.hooks().rightBarPanelNotice = [&](CWnd*, int, const StockCodeInfo*) { return barPresent; };
    EXPECT_FALSE(page->UpdateLinkedPanel(3, &shenzhen, FALSE, page));
    EXPECT_EQ(manager->panelTypes, std::vector<int>{3});
    EXPECT_EQ(manager->changes, (std::vector<std::string>{"600000", "000001"}));

    // Another market class counts as not shown: with the bar the type is set.
    EXPECT_TRUE(page->UpdateLinkedPanel(3, &future, TRUE, page));
    EXPECT_EQ(manager->panelTypes, (std::vector<int>{3, 3}));
    EXPECT_EQ(manager->marketClass, 0x4000);
    EXPECT_EQ(manager->changes.size(), 2u);  // the no-change flag keeps the security

    // Without the bar the answer still says "not shown", but nothing switches.
    barPresent = false;
    EXPECT_TRUE(page->UpdateLinkedPanel(15, &future, FALSE, page));
    EXPECT_EQ(manager->panelTypes, (std::vector<int>{3, 3}));

    // A view kind without a linked panel never switches it.
    page->SetPageKind(1);
    barPresent = true;
    EXPECT_FALSE(page->UpdateLinkedPanel(17, &future, FALSE, page));
    EXPECT_EQ(manager->panelTypes, (std::vector<int>{3, 3}));
}

TEST_F(LinkedPanelTest, IndexPanelTypesAreLeftToTheManagerAndAViewWithoutLinkDoesNothing)
{
    page->UpdateLinkedPanel(5, &shanghai, FALSE, page);
    ASSERT_NE(PanelManagerStandIn::last, nullptr);
    EXPECT_EQ(PanelManagerStandIn::last->panelTypes, std::vector<int>{-1});

    auto* alone = Make<CViewCutPage>(CRect(0, 0, 10, 10));
    EXPECT_FALSE(alone->UpdateLinkedPanel(3, &shanghai, FALSE, alone));
}

TEST_F(LinkedPanelTest, StockChangesReachTheLinkedPanelOnlyForLinkedKindsOfSubKindOne)
{
    right->GetRightPanelManager(&shanghai);
    PanelManagerStandIn* manager = PanelManagerStandIn::last;
    page->OnStockChanged(&shenzhen);
    EXPECT_TRUE(manager->changes.empty());  // sub kind 0

    page->SetSubKind(1);
    page->OnStockChanged(&shenzhen);
    EXPECT_EQ(manager->changes, std::vector<std::string>{"000001"});

    page->SetPageKind(2);
    page->OnStockChanged(&future);
    EXPECT_EQ(manager->changes.size(), 1u);
}

TEST_F(LinkedPanelTest, TheLowerPanelLendsItsTablesByTheKindItShows)
{
    right->GetRightPanelManager(&shanghai);
    PanelManagerStandIn* manager = PanelManagerStandIn::last;
    RecordingObject cost{CRect()};
    RecordingObject indexTrend{CRect()};
    manager->tables = {{40008, &cost}, {40004, &indexTrend}};

    const struct {
        int lowerKind;
        int asked;
        CKxBase* expected;
    } cases[] = {
        {-1, 40008, nullptr},         // no lower panel
        {40008, 40008, &cost},        // a cost panel passes any request on
        {40041, 40004, &indexTrend},
        {40004, 40004, &indexTrend},  // the index trend answers only for itself
        {40004, 40008, nullptr},
        {40001, 40004, nullptr},
    };
    for (const auto& c : cases) {
        manager->lowerKind = c.lowerKind;
        EXPECT_EQ(page->GetLinkedRightTable(c.asked), c.expected) << c.lowerKind << " " << c.asked;
    }
}

TEST_F(LinkedPanelTest, AnEmbeddedViewLendsItsMastersChartOrItsOwnTables)
{
    auto* embedded = Make<EmbeddedView>(CRect(0, 0, 100, 100));
    embedded->SetDataManager(&data);
    RecordingObject chart{CRect()};
    page->SetMainObject(&chart);
    embedded->GetRightPanelManager(&shanghai);
    RecordingObject table{CRect()};
    PanelManagerStandIn::last->tables = {{40001, &table}};

    // Without a link its master is missing, so the chart is not lent.
    EXPECT_EQ(embedded->GetLinkedRightTable(40003), nullptr);
    EXPECT_EQ(embedded->GetLinkedRightTable(40001), &table);
    // Linked (to itself through the page), it lends the master's chart.
    CViewCutPage::LinkViews(embedded, page);
    CViewCutPage::LinkViews(page, right);
    EXPECT_EQ(embedded->GetLinkedRightTable(40003), &chart);
    page->SetMainObject(nullptr);
}

}  // namespace

namespace {

TEST(RightPanelOfTheFrame, AShowRequestNeedsTheDisplayOptionAndTypeZeroMeansTheViewKind)
{
    HostHooksScope scope;
    kxviewstest::OpenPage page(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(page.view, nullptr);
    std::vector<std::pair<int, int>> calls;
    scope.hooks().showRightPanel = [&](CWnd*, int show, int type) { calls.emplace_back(show, type); };
    CPublicData* data = GetPublicData();
    const uint32_t saved = data->m_dwOptions;
    page.view->SetPageKind(4);

    data->m_dwOptions &= ~0x20000000u;
    EXPECT_EQ(page.view->ShowRightPanelFor(1, 1, 0), 0);
    EXPECT_EQ(page.view->ShowRightPanelFor(0, 1, 7), 1);
    data->m_dwOptions |= 0x20000000u;
    EXPECT_EQ(page.view->ShowRightPanelFor(1, 1, 0), 1);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 7}, {1, 4}}));
    data->m_dwOptions = saved;

    // A view outside a page frame has no right panel to show.
    HostWindow host(100, 100);
    auto* loose = new CViewCutPage;
    ASSERT_TRUE(loose->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, 1, nullptr));
    EXPECT_EQ(loose->ShowRightPanelFor(0, 1, 3), 0);
}

}  // namespace
