// The financial-graphics page: its finance request, the answer reduced to
// one record per report year, scrolling by items, the header painted with
// or without data, and the export's confirmation.
#include "ViewsTestSupport.h"

#include <ChartDC.h>
#include <FigureTestSupport.h>
#include <GraphicFinanceView.h>
#include <RequestBatch.h>
#include <commlet/Commlet.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstring>

using kxviewstest::HostWindow;

namespace {

// Feeds the page with hand-built answers instead of a connection. Deliver passes a packet straight
// to HandlePageData, and the tests then read the kept records, the figures and the first item.
class GraphicFinanceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<HostWindow>(600, 700);
        view = new CKxGraphicFinanceView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 700), host.get(), 1,
                                 nullptr));
        stock.code.marketType = 0x1101;
        std::memcpy(stock.code.code, "600000", 6);
        kx::CopyTruncated(stock.name, sizeof stock.name, "蒲帆银行");
    }
    // Destroying the host window also destroys its child, the view, so the raw pointer view is not
    // valid after this.
    void TearDown() override { host.reset(); }

    // A finance record of the date whose kind k holds base × k.
    static FinanceRecord Record(int32_t date, float base)
    {
        FinanceRecord record;
        record.date = date;
        // Kinds count from 1 and the array from 0. With base 2, kind 1 puts 2 into values[0] and
        // kind 39 puts 78 into values[38], so a value tells both its record and its kind.
        for (int kind = 1; kind <= 39; ++kind)
            record.values[kind - 1] = base * float(kind);
        return record;
    }
    // Builds a 20-byte head followed by the raw records: the type in bytes 0 and 1, the serial in
    // byte 2 and the record count at 16. statedCount lets the head claim a number that the body
    // does not hold; a negative value means the true count.
    std::vector<uint8_t> Answer(uint8_t serial, const std::vector<FinanceRecord>& records, int statedCount = -1)
    {
        std::vector<uint8_t> packet(20);
        packet[0] = 0x02;
        packet[1] = 0x08;
        packet[2] = serial;
        const auto count = uint16_t(statedCount < 0 ? int(records.size()) : statedCount);
        std::memcpy(packet.data() + 16, &count, 2);
        const auto* bytes = reinterpret_cast<const uint8_t*>(records.data());
        packet.insert(packet.end(), bytes, bytes + records.size() * sizeof(FinanceRecord));
        return packet;
    }
    void Deliver(const std::vector<uint8_t>& packet)
    {
        // The copy is exactly as long as the packet, while a vector may have spare room behind its
        // data. A read past the end then leaves the allocation, where a memory checker can notice
        // it.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[packet.size()]);
        std::memcpy(exact.get(), packet.data(), packet.size());
        CommNotify notify{};
        notify.size = 36;
        notify.kind = kNotifyReceived;
        notify.event = kEventComplete;
        // Equal lengths say that the whole answer has arrived in one piece.
        notify.totalLength = notify.currentLength = int32_t(packet.size());
        // The buffer is freed when Deliver returns, so the view has to copy what it wants to keep.
        notify.data = exact.get();
        view->HandlePageData(0, &notify);
    }
    // The packet has one byte for the serial, so the low eight bits are taken. The stale answer
    // below uses Serial() - 1, which wraps from 0 to 255 and still differs.
    uint8_t Serial() const { return uint8_t(GetRequestSerial()); }
    std::string CaptionOf(int figure) const { return view->GetFigures()[size_t(figure)]->GetCaption(); }

    std::unique_ptr<HostWindow> host;
    CKxGraphicFinanceView* view = nullptr;
    StockCodeInfo stock;
};

TEST_F(GraphicFinanceViewTest, RequestOfTheStock)
{
    view->SetStock(&stock, 0);
    const FinanceRequest request = view->BuildFinanceRequest(0x2A);
    // The window's id goes into the request low byte first, at offsets 4 to 7. It changes from run
    // to run, so the fixture is put together from it.
    const uint32_t requester = view->GetSafeHwnd().id;
    const uint8_t fixture[28] = {
        0x02, 0x08, 0x2A, 0x00,                                             // type, serial, 0
        uint8_t(requester), uint8_t(requester >> 8), uint8_t(requester >> 16), uint8_t(requester >> 24),
        0x01, 0x11, '6', '0', '0', '0', '0', '0',                           // the stock
        0x01, 0x00, 0x00, 0x00,                                             // one, 0
        0x01, 0x11, '6', '0', '0', '0', '0', '0',                           // the stock again
    };
    // Compares raw bytes, so field order, packing and zero filler are all checked: 4 + 4 + 8 + 4 +
    // 8 = 28. The market 0x1101 appears as 01 11.
    EXPECT_EQ(std::memcmp(&request, fixture, sizeof fixture), 0);
    EXPECT_EQ(view->GetCaption(), "蒲帆银行 600000 - 多股财务图");
    EXPECT_EQ(view->GetPageTitle(), "财务图示");
}

TEST_F(GraphicFinanceViewTest, AnswersGiveOneRecordPerReportYear)
{
    view->SetStock(&stock, 0);
    // 2019 has two records, 2020 has four and 2021 has one. The second to last is dated earlier
    // than the ones before it, to tell the last record received from the latest date.
    const std::vector<FinanceRecord> records = {Record(20190630, 1), Record(20191231, 2), Record(20201231, 3),
                                                Record(20201231, 4), Record(20201231, 5), Record(20200930, 6),
                                                Record(20211231, 7)};
    Deliver(Answer(uint8_t(Serial() - 1), records));  // stale
    EXPECT_TRUE(view->GetRecords().empty());
    // The head claims 8 records and the body holds 7. Such an answer is dropped whole, not cut
    // down to the records that are there.
    Deliver(Answer(Serial(), records, 8));  // one record more than the answer holds
    EXPECT_TRUE(view->GetRecords().empty());

    Deliver(Answer(Serial(), records));
    const std::vector<FinanceRecord>& kept = view->GetRecords();
    ASSERT_EQ(kept.size(), 3u);
    // The rule is the last record of each year in the order received, so 20200930 wins over the
    // three records of 20201231. Its first value is 6, the base of that record.
    EXPECT_EQ(kept[0].date, 20191231);
    EXPECT_EQ(kept[1].date, 20200930);  // the last of the run of 2020
    EXPECT_FLOAT_EQ(kept[1].values[0], 6);
    EXPECT_EQ(kept[2].date, 20211231);
    ASSERT_EQ(view->GetShownFigureCount(), 3);
    EXPECT_EQ(view->GetFigures()[0]->GetItemCount(), 3);
    // rfind with position 0 tests for a prefix: it gives 0 only if the caption starts with the
    // text.
    EXPECT_EQ(CaptionOf(1).rfind("主营收入", 0), 0u);
}

TEST_F(GraphicFinanceViewTest, ScrollingToTheBottomLeavesTheOtherCellsEmpty)
{
    view->SetStock(&stock, 0);
    Deliver(Answer(Serial(), {Record(20221231, 1), Record(20231231, 2)}));
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    // 18 is the last item that can come first. It fills the top cell, and the two cells after it
    // have no item left, so their figures must drop the bars and captions they showed before.
    EXPECT_EQ(view->GetFirstItem(), 18);
    EXPECT_EQ(CaptionOf(0).rfind("长期负债", 0), 0u);
    EXPECT_EQ(view->GetShownFigureCount(), 1);
    for (int cell : {1, 2}) {
        EXPECT_EQ(view->GetFigures()[size_t(cell)]->GetItemCount(), 0);
        EXPECT_EQ(CaptionOf(cell), "");
    }
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    // A wheel step down pages down once.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(int16_t(-120))), MAKELPARAM(10, 10));
    // The step may take effect later than the message itself, so the loop runs until the position
    // changes, for up to a second. The new position 3 is one page of three items.
    KxPumpMessagesUntil([&] { return view->GetFirstItem() != 0; }, 1000);
    EXPECT_EQ(view->GetFirstItem(), 3);
}

TEST_F(GraphicFinanceViewTest, KeysMoveTheFirstItem)
{
    view->SetStock(&stock, 0);
    const struct {
        UINT key;
        // The position expected after the key. The steps build on each other: 3, 6, then 7 and
        // back by single items. Page Down at 18 and Up at 0 change nothing, so both ends hold.
        int first;
    } steps[] = {{VK_NEXT, 3}, {VK_NEXT, 6}, {VK_DOWN, 7}, {VK_UP, 6}, {VK_PRIOR, 3}, {VK_END, 18},
                 {VK_NEXT, 18}, {VK_HOME, 0}, {VK_UP, 0}};
    for (const auto& step : steps) {
        view->SendMessage(WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(view->GetFirstItem(), step.first) << step.key;
    }
}

TEST_F(GraphicFinanceViewTest, WithoutFinanceDataTheHeaderIsStillDrawn)
{
    view->SetStock(&stock, 0);
    // The grey ground differs from the header's black, so a black pixel at (2, 2) proves that the
    // header was filled.
    kxfigtest::Canvas canvas(600, 700, RGB(40, 40, 40));
    // Still answers 3, the number of cells laid out, though none of the figures has an item.
    EXPECT_EQ(view->PaintPage(&canvas.dc), 3);
    for (const auto& figure : view->GetFigures())
        EXPECT_EQ(figure->GetItemCount(), 0);
    const int header = view->GetHeaderHeight();
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));  // the header colour's low 24 bits
    // A colour value holds blue, green and red from the high byte down, so 0xC0C000 is blue with
    // green, and 0x00C0C0 below is green with red.
    EXPECT_GT(canvas.Count(RECT{0, 0, 292, header}, 0xC0C000), 0);    // the name, left of the middle
    EXPECT_GT(canvas.Count(RECT{296, 0, 584, header}, 0x00C0C0), 0);  // the code, right of it
}

TEST_F(GraphicFinanceViewTest, ExportAsksBeforeOverwriting)
{
    const std::string path = kx::GetProgramFolder() + "finance-export.bmp";
    // The file has to exist beforehand, or there would be nothing to ask about.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "old"));
    std::vector<KxCommonDialogRequest> asked;
    // Answers both dialogs of the export: the file dialog gets the path and OK, whatever comes
    // after it gets No. The request is stored before the path is filled in.
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        asked.push_back(request);
        if (request.kind == KxCommonDialogKind::FileSave) {
            request.path = path;
            return IDOK;
        }
        return IDNO;
    });
    view->ExportPage();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, "确认提示");
    EXPECT_EQ(asked[1].text, "文件：" + path + "已存在，确定要覆盖吗？");
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    // After No the old content must be intact, so the export may not open or truncate the file
    // before the question is answered.
    EXPECT_EQ(bytes, "old");
    kx::DeleteFilePath(path);
}

TEST_F(GraphicFinanceViewTest, PagePicture)
{
    view->SetStock(&stock, 0);
    std::vector<FinanceRecord> records;
    // Five year-end records with steadily growing values: 2019 gives the date 20191231 and a first
    // value of 4 * 1.5e6 = 6,000,000, and 2023 reaches 12,000,000.
    for (int year = 2019; year <= 2023; ++year)
        records.push_back(Record(year * 10000 + 1231, float(year - 2015) * 1.5e6f));
    Deliver(Answer(Serial(), records));
    kxfigtest::Canvas canvas(600, 700);
    EXPECT_EQ(view->PaintPage(&canvas.dc), 3);
    // The picture goes into the program folder for viewing. The test checks the three painted
    // cells and that the file could be saved.
    const std::string file = kx::GetProgramFolder() + "finance-view.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), file.c_str(), KxPictureFormat::Png));
}

}  // namespace
