// The cut page: received data fanned out to the page's views, notices of
// the information connection, frame notices, requests, linked units, the
// automatic page turn and showing a security.
#include "ViewsTestSupport.h"

#include <KxChildFrame.h>
#include <KxSplitViewBase.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <ViewCutPage.h>
#include <commlet/Commlet.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::OpenPage;
using kxviewstest::RecordingObject;

namespace {

// The one handle the fixture's hook reports as the information connection. Other handles, such as
// 5 below, take the ordinary route.
constexpr uint32_t kInfoHandle = 77;

// Fields not set here stay zero, so the notice carries no data and the tests look just at where it
// is delivered.
CommNotify Notice(uint32_t handle, int32_t event)
{
    CommNotify notify{};
    notify.size = 24;
    notify.handle = handle;
    notify.event = event;
    return notify;
}

// A chart view with a main object inside the page's main view.
RecordingObject* AddChartView(CKxChildFrame* frame, CWnd* parent, std::vector<CViewCutPage*>* views)
{
    auto* view = new CViewCutPage;
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), parent, 0, nullptr));
    auto* object = new RecordingObject(CRect(0, 0, 100, 100));
    view->RegisterObject(object);
    view->SetMainObject(object);
    // Joins the view to the page's list. Being a child window of the main view is a separate
    // matter; the fan-out tests rely on this registration to reach the second and third objects.
    frame->AddPageView(view);
    if (views)
        views->push_back(view);
    return object;
}

// One page with three chart views, each with a recording main object. The counters of the three
// objects show which views a notice reached and how often.
class CutPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(page.frame, nullptr);
        ASSERT_NE(page.view, nullptr);
        scope.hooks().isInformationConnection = [](uint32_t handle) { return handle == kInfoHandle; };
        main = new RecordingObject(CRect(0, 0, 100, 100));
        page.view->RegisterObject(main);
        page.view->SetMainObject(main);
        second = AddChartView(page.frame, page.view, nullptr);
        third = AddChartView(page.frame, page.view, nullptr);
    }
    // The order is main, second, third, so {1, 1, 1} means one delivery per view, and a 2 would
    // reveal a notice passed on twice.
    std::vector<int> CommCounts() const { return {main->commData, second->commData, third->commData}; }
    std::vector<int> AltCounts() const { return {main->commDataAlt, second->commDataAlt, third->commDataAlt}; }

    HostHooksScope scope;
    OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    RecordingObject* main = nullptr;
    RecordingObject* second = nullptr;
    RecordingObject* third = nullptr;
};

TEST_F(CutPageTest, OneNoticeToOneViewReachesEveryViewOfThePageOnce)
{
    CommNotify notify = Notice(5, 4);
    EXPECT_EQ(second->GetView(), nullptr);  // objects are reached through their view
    // SendMessage returns after the handling is done, so the notice may live on the stack. It is
    // sent to the main view alone, and the counters of the other two show the fan-out.
    const LRESULT answer = page.view->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(answer, -2);
    EXPECT_EQ(CommCounts(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(AltCounts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(CutPageTest, InformationNoticesCountOnlyWhenCompleteAndGoToTheAlternativeSink)
{
    // The same handle is used twice, and the event alone makes the difference: 2 is dropped and 4
    // is passed on. The complete notice raises commDataAlt and leaves commData at 0, so one notice
    // never feeds both sinks.
    CommNotify partial = Notice(kInfoHandle, 2);
    page.view->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&partial));
    EXPECT_EQ(AltCounts(), (std::vector<int>{0, 0, 0}));

    CommNotify complete = Notice(kInfoHandle, 4);
    page.view->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&complete));
    EXPECT_EQ(AltCounts(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(CommCounts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(CutPageTest, FrameNoticesReachOnlyTheFocusViewWithTheirValues)
{
    page.frame->SetFocusView(nullptr);
    EXPECT_EQ(page.view->OnFrameNotify(7, 9), 1);
    page.frame->SetFocusView(page.view);
    page.view->OnFrameNotify(7, 9);
    // The notice 7, 9 was raised twice but is recorded once: the call made without a focus view
    // did not deliver its values.
    EXPECT_EQ(main->viewMessages, (std::vector<std::pair<UINT, LPARAM>>{{0, 0}, {7, 9}}));
}

TEST_F(CutPageTest, RequestsGoToTheMainObjectAndAnEmptyViewAsksNothing)
{
    int tableRequests = 0;
    scope.hooks().tableRequestData = [&](CWnd*) { ++tableRequests; };
    page.view->SendMessage(WM_USER + 104, 0, 0);
    EXPECT_EQ(main->requests, 1);

    // Without a main object the view has nobody to ask. RequestAll must then reach neither the
    // server sender nor the table hook, and the count of 1 from before must not move.
    page.view->SetMainObject(nullptr);
    int sent = 0;
    // The setter returns the sender it replaces. The lambda refers to a local counter, so the old
    // sender has to be put back before this function returns.
    const ServerRequestSender saved = SetServerRequestSender([&](const void*, int, int, int) { return ++sent; });
    page.view->RequestAll();
    SetServerRequestSender(saved);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(tableRequests, 0);
    EXPECT_EQ(main->requests, 1);
}

TEST(LinkedUnits, TheRegistryListWinsElseEveryUnitViewOfThePage)
{
    HostHooksScope scope;
    OpenPage page(RUNTIME_CLASS(CKxSplitViewBase));
    ASSERT_NE(page.view, nullptr);
    ASSERT_TRUE(page.view->SplitView(kSplitColumns));
    CViewCutPage* first = page.view->GetPane1();
    CViewCutPage* second = page.view->GetPane2();

    std::vector<std::string> units;
    scope.hooks().pageList = [](const std::string& key, std::vector<std::string>& out) {
        // The list exists for key "2" alone. The first pane asks with that key and gets "3" and
        // "7", although the page has no unit 7: the registry list is taken as it stands.
        out = key == "2" ? std::vector<std::string>{"3", "7"} : std::vector<std::string>{};
        return static_cast<int>(out.size());
    };
    EXPECT_EQ(first->GetLinkedUnits(units), 2);
    EXPECT_EQ(units, (std::vector<std::string>{"3", "7"}));

    // No list is stored for this pane, so the units are collected from the page: "2" and "3", the
    // asking pane included. The vector still held the earlier answer, so it is replaced and not
    // appended to.
    EXPECT_EQ(second->GetLinkedUnits(units), 2);
    EXPECT_EQ(units, (std::vector<std::string>{"2", "3"}));
    // The flag takes the pane out of the collected list even when that pane is the one asking,
    // which leaves "2".
    second->SetViewFlags(kViewNotUnit, false);
    EXPECT_EQ(second->GetLinkedUnits(units), 1);
    EXPECT_EQ(units, std::vector<std::string>{"2"});
}

TEST(LinkedUnits, PageDownSendsTheUnitsRequestsAsOneBatch)
{
    HostHooksScope scope;
    OpenPage page(RUNTIME_CLASS(CKxSplitViewBase));
    ASSERT_NE(page.view, nullptr);
    ASSERT_TRUE(page.view->SplitView(kSplitColumns));
    std::vector<RecordingObject*> objects;
    for (CViewCutPage* pane : {page.view->GetPane1(), page.view->GetPane2()}) {
        auto* object = new RecordingObject(CRect(0, 0, 50, 50));
        // Gives each object a packet to send, so there are two requests to combine.
        object->requestBytes = 24;
        pane->RegisterObject(object);
        pane->SetMainObject(object);
    }
    std::vector<int> flags;
    // Records just the flag of each send. The combined request is recognised by that value below.
    const ServerRequestSender saved = SetServerRequestSender([&](const void*, int, int flag, int) {
        flags.push_back(flag);
        return 1;
    });
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    // 34 is VK_NEXT, the Page Down key. The answer 2 counts the units that changed, not the
    // packets sent.
    EXPECT_EQ(page.view->GetPane1()->ChangeStockAll(34, &stock, 1), 2);
    SetServerRequestSender(saved);
    // Both units' packets travel in one combined request (the batcher may
    // also refresh the pushed code list on its own).
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 0x1201), 1) << ::testing::PrintToString(flags);
}

TEST(AutoPageTurn, AnUnusableIntervalBecomesOneSecond)
{
    GetPublicData()->InitSettingsSchema();
    HostHooksScope scope;
    HostWindow host(200, 200);
    auto* view = new CViewCutPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 1, nullptr));
    OptionItem* option = GetPublicData()->FindOptionItem(26165);
    ASSERT_NE(option, nullptr);
    // The option belongs to the shared public data, so its text is kept and put back at the end
    // for the tests that follow.
    const std::string saved = option->m_text;
    EXPECT_EQ(view->SetAutoPageTurn(1), 0);  // nothing to turn without a chart

    auto* object = new RecordingObject(CRect(0, 0, 50, 50));
    view->RegisterObject(object);
    view->SetMainObject(object);
    struct Case {
        const char* text;
        const char* after;
    };
    // The corrected interval is written back to the option, not merely used: "" and "0" both
    // become "1", while the fraction "2.5" is usable and stays as typed.
    for (const Case& c : {Case{"", "1"}, Case{"0", "1"}, Case{"2.5", "2.5"}}) {
        option->m_text = c.text;
        EXPECT_EQ(view->SetAutoPageTurn(1), 1);
        EXPECT_EQ(option->m_text, c.after) << c.text;
    }
    // A one-second turn offers Page Down to the chart and starts again.
    option->m_text = "";
    view->SetAutoPageTurn(1);
    // Runs the message loop until the first key arrives, for at most three seconds. A one-second
    // interval fits well within that, and stopping at the first key is why exactly one is
    // expected.
    KxPumpMessagesUntil([&] { return !object->keys.empty(); }, 3000);
    EXPECT_EQ(object->keys, std::vector<UINT>{0x22});
    // Stops the turn before the option's text is restored and the windows are torn down.
    view->SetAutoPageTurn(0);
    option->m_text = saved;
}

TEST(ShowStock, ATablePageOrNoSecurityShowsNothing)
{
    HostHooksScope scope;
    HostWindow host(200, 200);
    auto* view = new CViewCutPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 1, nullptr));
    // The marker 96 shows whether a refused call has written to the record.
    PageItem record{};
    record.value0 = 96;
    EXPECT_FALSE(view->ShowStock(nullptr, 1, &record, nullptr));

    CWnd table;
    ASSERT_TRUE(table.CreateEx(0, nullptr, "table", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), view, 5));
    // With a table window set, the view counts as a table page and refuses even a valid security.
    // The record keeps its 96 and its empty code, so the refusal comes before anything is copied.
    view->SetTableWindow(&table);
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    EXPECT_FALSE(view->ShowStock(&stock, 1, &record, nullptr));
    EXPECT_EQ(record.value0, 96);
    EXPECT_EQ(record.code.marketType, 0);
    // The table is a local object that is destroyed before the host and its view, so the view must
    // let go of the pointer first.
    view->SetTableWindow(nullptr);
}

TEST(PageKinds, CommandsAndCodePrefixes)
{
    struct KindCase {
        int32_t kind;
        int command;
    };
    CViewCutPage view;
    // Different kinds may share a command, as 36 and 105 do. A kind without a command, such as
    // 133, answers -1.
    for (const KindCase& c : {KindCase{36, 30863}, KindCase{105, 30863}, KindCase{115, 30864}, KindCase{272, 30862},
                              KindCase{133, -1}}) {
        PageItem item{};
        item.value0 = c.kind;
        view.SetPageItem(&item);
        EXPECT_EQ(view.GetPageKindCommand(), c.command) << c.kind;
    }
    struct PrefixCase {
        const char* code;
        int start;
        BOOL answer;
        const char* prefix;
    };
    // The prefix ends at the first digit, and start keeps leading characters out of that search:
    // "9A1" with start 2 gives "9A", though it begins with a digit. "X" has no digit to end the
    // prefix, so the call fails and the output stays empty.
    for (const PrefixCase& c : {PrefixCase{"IF2406", 0, TRUE, "IF"}, PrefixCase{"a2409", 0, TRUE, "a"},
                                PrefixCase{"9A1", 2, TRUE, "9A"}, PrefixCase{"X", 0, FALSE, ""}}) {
        StockCode code{};
        // The size limit keeps the copy inside the field. Shorter texts are padded with zeros, but
        // a text that fills the field gets no terminator.
        std::strncpy(code.code, c.code, sizeof code.code);
        char out[8] = {};
        EXPECT_EQ(CViewCutPage::GetCodePrefix(&code, out, c.start), c.answer) << c.code;
        EXPECT_STREQ(out, c.prefix) << c.code;
    }
}

}  // namespace
