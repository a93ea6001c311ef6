// The paged Hong Kong tables: the broker queue with its pages, groups,
// names, tip and broker link, and the related securities of a stock.
#include "HKTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRHKTable.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>

#include <ExchangeRecords.h>
#include <HkStatic.h>
#include <PublicData.h>
#include <SettingsServices.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace hktest;

// The middle of a cell's text, where a click reaches it.
POINT CellPoint(CDrawRTable& table, kxtest::ChartTestPage& page, int index)
{
    int column = 0, row = 0;
    table.IndexToCell(index, column, row);
    CRect cell;
    EXPECT_TRUE(table.CellRect(column, row, &cell)) << index;
    const TableDC dc(&page, nullptr);
    const CRect text = table.LayoutCellText(cell, index, dc.Get());
    return text.CenterPoint();
}

// The display options without 0x84: seven broker rows a page.
class SevenRowOptions {
public:
    SevenRowOptions() : m_saved(GetPublicData()->m_style.m_id) { GetPublicData()->m_style.m_id = 0; }
    ~SevenRowOptions() { GetPublicData()->m_style.m_id = m_saved; }

private:
    uint32_t m_saved;
};

struct TipCall {
    std::string title, text;
    DWORD flags = 0;
    BOOL hide = FALSE;
};
std::vector<TipCall>& TipCalls()
{
    static std::vector<TipCall> calls;
    return calls;
}

class BrokerQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureHongKong();
        stock = SampleHK();
        {
            const SevenRowOptions options;
            table = std::make_unique<CDrawRHKBrokerQueue>(CRect(0, 0, 280, 220), kBrokerBuySide);
        }
        table->BuildLayout(&page, kBrokerCodes);
        table->SetView(&page);
        table->SetStockList(&stock, 1, &page);
        page.RegisterObject(table.get());
        TipCalls().clear();
        savedTip = GetSettingsServices().showDataTip;
        GetSettingsServices().showDataTip = [](int, int, const std::string& title, const std::string& text,
                                               DWORD flags, CWnd*, BOOL hide) -> CWnd* {
            TipCalls().push_back({title, text, flags, hide});
            return nullptr;
        };
    }
    void TearDown() override
    {
        GetSettingsServices().showDataTip = savedTip;
        page.UnregisterObject(table.get());
    }
    void Push(const std::vector<HKBrokerItem>& items, int32_t declared = -1)
    {
        page.DeliverCommData(BrokerPush(stock.code, stock.code, items, declared).Notify());
    }
    // The text at position k of the pages: down each column first.
    std::string Position(int k) const
    {
        const int rows = GetBrokerRowsPerPage(), columns = table->ColumnCount();
        const int page = k / (rows * columns), column = (k / rows) % columns, row = k % rows;
        const size_t index = size_t(page * table->ItemsPerPage() + row * columns + column);
        return index < table->PageItems().size() ? table->PageItems()[index] : "<none>";
    }
    static std::vector<HKBrokerItem> ManyBuyers(int n)
    {
        std::vector<HKBrokerItem> items;
        for (int i = 0; i < n; ++i)
            items.push_back(Broker(i % 2 ? "1001" : "2001", kBrokerBuySide, 1));
        return items;
    }

    kxtest::ChartTestPage page{320, 260};
    std::unique_ptr<CDrawRHKBrokerQueue> table;
    StockCodeInfo stock;
    decltype(SettingsServices::showDataTip) savedTip = nullptr;
};

TEST_F(BrokerQueue, RequestsTheBrokerPushOfItsSecurity)
{
    int16_t length = 0;
    const PacketBuffer packet = table->MakeRequest(9, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(length, 28);
    RequestPacket request{};
    std::memcpy(&request, packet.get(), sizeof request);
    EXPECT_EQ(request.header.type, 0x0A05);
    EXPECT_TRUE(request.header.code == stock.code);
    EXPECT_TRUE(request.codes[0] == stock.code);
    EXPECT_EQ(table->GetName(), "[港股-经纪龙虎榜]");
}

TEST_F(BrokerQueue, LevelsOpenGroupsDownTheColumns)
{
    EXPECT_EQ(GetBrokerRowsPerPage(), 7);
    EXPECT_EQ(table->ItemsPerPage(), 28);
    Push({Broker("1001", kBrokerBuySide, 1), Broker("5555", kBrokerSellSide, 1), Broker("1002", kBrokerBuySide, 1),
          Broker("2001", kBrokerBuySide, 2)});
    const char* expected[] = {"`  -1s", "` 1001", "` 1002", "^  -2s", "^ 2001"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Position(k), expected[k]) << k;
    EXPECT_EQ(table->CellText(0, 1), "`  -1s");  // shown from row 1 under the title
    EXPECT_EQ(table->PageCount(), 1);

    Push({Broker("3001", kBrokerBuySide, 0), Broker("", kBrokerBuySide, 3), Broker("1001", kBrokerBuySide, 3)});
    EXPECT_EQ(Position(0), "~ 3001");  // level 0 opens no header
    EXPECT_EQ(Position(1), "`  -3s");  // the empty code still opens its level
    EXPECT_EQ(Position(2), "` 1001");
}

TEST_F(BrokerQueue, TheSellSideHeadsItsLevelsWithPlus)
{
    CDrawRHKBrokerQueue sell(CRect(0, 0, 280, 220), kBrokerSellSide);
    sell.BuildLayout(&page, kBrokerCodes);
    sell.SetStockList(&stock, 1, &page);
    page.RegisterObject(&sell);
    Push({Broker("1001", kBrokerBuySide, 1), Broker("2001", kBrokerSellSide, 2)});
    page.UnregisterObject(&sell);
    EXPECT_EQ(sell.CellText(0, 1), "`  +2s");
    EXPECT_EQ(sell.CellText(0, 2), "` 2001");
}

TEST_F(BrokerQueue, PagesHoldEveryTextAndTheArrowsStopAtTheEnds)
{
    Push(ManyBuyers(30));  // a header and 30 brokers: 31 texts
    ASSERT_EQ(table->PageCount(), 2);
    EXPECT_EQ(Position(7), "` 2001");  // position 7 opens the second column
    EXPECT_EQ(table->CellText(1, 1), "` 2001");
    EXPECT_EQ(Position(30), "` 1001");  // the last text is kept

    const POINT previous = CellPoint(*table, page, 0);
    const POINT next = CellPoint(*table, page, table->ColumnCount() - 1);
    EXPECT_EQ(table->CDrawRHKPagedTable::OnLButtonDown(0, previous.x, previous.y, 0), 0);
    EXPECT_EQ(table->CurrentPage(), 0);
    EXPECT_EQ(table->OnLButtonDown(0, next.x, next.y, 0), 1);
    EXPECT_EQ(table->CurrentPage(), 1);
    EXPECT_EQ(table->CellText(0, 1), "` 1001");  // position 28
    EXPECT_EQ(table->CDrawRHKPagedTable::OnLButtonDown(0, next.x, next.y, 0), 0);
    EXPECT_EQ(table->CurrentPage(), 1);
    EXPECT_EQ(table->OnLButtonDown(0, -50, -50, 0), 0);  // no cell
}

TEST_F(BrokerQueue, PushesOfOtherSecuritiesOrCutShortChangeNothing)
{
    Push({Broker("1001", kBrokerBuySide, 1)});
    const StockCode other = HKRecord(kHKStocks, "00005").code;
    page.DeliverCommData(BrokerPush(other, other, {Broker("2001", kBrokerBuySide, 4)}).Notify());
    Push({Broker("2001", kBrokerBuySide, 4)}, 10);  // ten items announced, one there
    EXPECT_EQ(Position(1), "` 1001");
    EXPECT_EQ(table->HeldItemCount(), 1);
}

TEST_F(BrokerQueue, AtMostEightyItemsAreShown)
{
    Push(ManyBuyers(100));
    EXPECT_EQ(table->HeldItemCount(), 80);
    EXPECT_EQ(table->PageCount(), 3);  // 81 texts
    EXPECT_EQ(Position(80), "` 1001");
    EXPECT_EQ(Position(81), "");
}

TEST_F(BrokerQueue, NamesPagesTakeOverTheEntryOfTheCodesPage)
{
    Push({Broker("1001", kBrokerBuySide, 1), Broker("9999", kBrokerBuySide, 1)});
    CDrawRHKBrokerQueue names(CRect(0, 0, 280, 220), kBrokerBuySide);
    names.BuildLayout(&page, kBrokerChineseNames);
    names.SetStockList(&stock, 1, &page);
    names.TakeOverEntry(table.get());
    EXPECT_EQ(names.ColumnCount(), 2);
    EXPECT_EQ(names.CellText(0, 2), "` 甲证券");
    EXPECT_EQ(names.CellText(0, 3), "` 9999");  // an unknown broker keeps its code
    names.SetNameMode(kBrokerEnglishNames);
    names.TakeOverEntry(&names);
    EXPECT_EQ(names.CellText(0, 2), "` Alpha Securities");

    const StockCodeInfo other = HKRecord(kHKStocks, "00005");
    CDrawRHKBrokerQueue elsewhere(CRect(0, 0, 280, 220), kBrokerBuySide);
    elsewhere.BuildLayout(&page, kBrokerCodes);
    elsewhere.SetStockList(&other, 1, &page);
    elsewhere.TakeOverEntry(table.get());
    EXPECT_FALSE(elsewhere.HasEntry());
}

TEST_F(BrokerQueue, AClickShowsTheBrokerTipUntilTheButtonGoesUp)
{
    Push({Broker("1001", kBrokerBuySide, 1), Broker("9999", kBrokerBuySide, 1)});
    const POINT header = CellPoint(*table, page, table->ColumnCount());
    EXPECT_EQ(table->OnLButtonDown(0, header.x, header.y, 0), 0);
    EXPECT_TRUE(TipCalls().empty());

    const POINT known = CellPoint(*table, page, 2 * table->ColumnCount());
    EXPECT_EQ(table->OnLButtonDown(0, known.x, known.y, 0), 0);
    ASSERT_EQ(TipCalls().size(), 1u);
    EXPECT_EQ(TipCalls()[0].title, "经纪信息");
    EXPECT_EQ(TipCalls()[0].text, "经纪名：甲证券\r\nName:Alpha Securities\r\n代码：1001 1002 ");
    EXPECT_EQ(TipCalls()[0].flags, 0x1010000u);
    EXPECT_EQ(::GetCapture(), page.m_hWnd);
    ::ReleaseCapture();

    const POINT unknown = CellPoint(*table, page, 3 * table->ColumnCount());
    table->OnLButtonDown(0, unknown.x, unknown.y, 0);
    ASSERT_EQ(TipCalls().size(), 2u);
    EXPECT_EQ(TipCalls()[1].text, "经纪名：无\r\nName:无\r\n代码：");
    ::ReleaseCapture();

    EXPECT_EQ(table->OnLButtonUp(0, 0, 0, 0), 1);
    ASSERT_EQ(TipCalls().size(), 3u);
    EXPECT_TRUE(TipCalls()[2].hide);
}

TEST_F(BrokerQueue, ADoubleClickOnAKnownBrokerOpensTheBrokerList)
{
    MainWindow main;
    Push({Broker("1001", kBrokerBuySide, 1), Broker("9999", kBrokerBuySide, 1)});
    const POINT header = CellPoint(*table, page, table->ColumnCount());
    const POINT unknown = CellPoint(*table, page, 3 * table->ColumnCount());
    EXPECT_EQ(table->OnLButtonDblClk(0, header.x, header.y, 0), 0);
    EXPECT_EQ(table->OnLButtonDblClk(0, unknown.x, unknown.y, 0), 0);
    EXPECT_FALSE(main.TakePosted(g_msgCompileDragData));

    const POINT known = CellPoint(*table, page, 2 * table->ColumnCount());
    EXPECT_EQ(table->OnLButtonDblClk(0, known.x, known.y, 0), 1);
    const auto posted = main.TakePosted(g_msgCompileDragData);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->wParam, 0x100Du);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(posted->lParam), 4), "1001");
    EXPECT_FALSE(main.TakePosted(g_msgCompileDragData));

    // A names page posts the broker's number, not the start of its name.
    CDrawRHKBrokerQueue names(CRect(0, 0, 280, 220), kBrokerBuySide);
    names.BuildLayout(&page, kBrokerChineseNames);
    names.SetView(&page);
    names.SetStockList(&stock, 1, &page);
    names.TakeOverEntry(table.get());
    const POINT named = CellPoint(names, page, 2 * names.ColumnCount());
    ASSERT_EQ(names.CellText(0, 2), "` 甲证券");
    EXPECT_EQ(names.OnLButtonDblClk(0, named.x, named.y, 0), 1);
    const auto byName = main.TakePosted(g_msgCompileDragData);
    ASSERT_TRUE(byName);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(byName->lParam), 4), "1001");
}

TEST(BrokerLevelHeaders, WhatNamesNoBroker)
{
    const struct {
        const char* text;
        bool header;
    } cases[] = {{"`  -1s", true}, {"^  +12s", true}, {"~ A", true}, {" －", true},
                 {"~ 1001", false}, {"` Alpha Securities", false}, {"` Sons", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsLevelHeaderText(c.text), c.header) << c.text;
}

// ---------------------------------------------------------------- related securities

class RelatedSecurities : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureHongKong();
        table.BuildLayout(&page, 3);
        table.SetView(&page);
    }
    void Show(const std::string& code)
    {
        const StockCodeInfo stock = HKRecord(code == "12345" ? kHKWarrants : kHKStocks, code);
        table.SetStockList(&stock, 1, &page);
    }

    kxtest::ChartTestPage page{320, 200};
    CDrawRHKRelated table{CRect(0, 0, 300, 160)};
};

TEST_F(RelatedSecurities, GroupsRunDownTheColumns)
{
    Show("00700");
    EXPECT_EQ(table.GetFlags(), 0x4001000u);
    EXPECT_EQ(table.TitleText(), "相关证券");
    EXPECT_EQ(table.CellText(0, 1), "~ 股票");
    EXPECT_EQ(table.CellText(0, 2), "~ 00005");
    EXPECT_EQ(table.CellText(0, 3), "~ 00011");
    EXPECT_EQ(table.CellText(1, 1), "^ 认沽证");
    EXPECT_EQ(table.CellText(1, 2), "^ 12345");
    EXPECT_EQ(table.PageCount(), 1);
    EXPECT_EQ(table.NoteText().size(), 40u);
    EXPECT_EQ(table.NoteText().substr(0, 8), "港股样本");
}

TEST_F(RelatedSecurities, WithoutARecordOneEmptyPage)
{
    Show("00700");
    Show("00005");
    EXPECT_EQ(table.CellText(0, 1), "");
    EXPECT_EQ(table.CellText(1, 2), "");
    EXPECT_EQ(table.NoteText(), "");
    EXPECT_EQ(table.PageCount(), 1);
}

TEST_F(RelatedSecurities, CountsBeyondTheRecordReadOnlyItsCodes)
{
    Show("00388");  // five of each announced, two codes held
    EXPECT_EQ(table.CellText(0, 1), "~ 股票");
    EXPECT_EQ(table.CellText(0, 2), "~ 00005");
    EXPECT_EQ(table.CellText(0, 3), "~ 00011");
    EXPECT_EQ(table.CellText(1, 1), "");

    std::vector<uint8_t> shortRecord(100, 'x');  // ends inside the note
    table.FillFromStaticRecord(shortRecord.data(), shortRecord.size());
    EXPECT_EQ(table.NoteText(), std::string(20, 'x'));
    EXPECT_EQ(table.CellText(0, 1), "");
}

TEST_F(RelatedSecurities, AClickOnAKnownCodeOpensIt)
{
    MainWindow main;
    Show("00700");
    const POINT header = CellPoint(table, page, 4);
    EXPECT_EQ(table.OnLButtonDown(0, header.x, header.y, 0), 0);
    EXPECT_FALSE(main.TakePosted(g_msgCompileDragData));

    const POINT code = CellPoint(table, page, 8);  // 00005
    EXPECT_EQ(table.OnLButtonDown(0, code.x, code.y, 0), 0);
    const auto posted = main.TakePosted(g_msgCompileDragData);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->wParam, 0x1000u);
    const auto* record = reinterpret_cast<const DragDataRecord*>(posted->lParam);
    EXPECT_TRUE(record->stock == HKRecord(kHKStocks, "00005").code);
    EXPECT_FALSE(main.TakePosted(g_msgCompileDragData));
}

}  // namespace
