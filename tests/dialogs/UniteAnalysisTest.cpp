// The A/B/H linkage window: its company file, its column archive, the cells
// it fills, the quote request and answer, the column commands and sorting.
#include "DialogTestSupport.h"
#include "DlgUniteAnalysis.h"
#include "GuiTestSupport.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <FinanceData.h>
#include <QuoteWindowServices.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TestMarkets.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kShanghaiA = 0x1101, kShanghaiB = 0x1102, kHongKong = 0x2101;

// The default column set as the archive holds it.
const std::string kDefaultColumnFile = std::string(
    "\x0C\0\0\0"
    "\xD8\x2B\x07" "A股名称" "\xD9\x2B\x05" "A股价" "\xDC\x2B\x05" "A比例"
    "\xE6\x2B\x07" "B股名称" "\xE7\x2B\x05" "B股价" "\xEA\x2B\x05" "B比例"
    "\xF4\x2B\x07" "H股名称" "\xF5\x2B\x05" "H股价" "\xF8\x2B\x05" "H比例"
    "\x01\x2C\x03" "A/B" "\x02\x2C\x03" "A/H" "\x03\x2C\x06" "总股本",
    4 + 12 * 3 + 7 * 3 + 5 * 6 + 3 * 2 + 6);

FinanceBlock ShareCapital(float total, float a, float b, float h)
{
    FinanceBlock block;
    block.values[2] = total;  // 11151
    block.values[6] = b;      // 11155
    block.values[7] = h;      // 11156
    block.values[8] = a;      // 11157
    return block;
}

std::string Slurp(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

class UniteAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        kxtest::AddTestMarket(0x1100, "上海", 1000,
                              {{kShanghaiA, "600000", "蒲帆银行"},
                               {kShanghaiA, "600036", "昭山银行"},
                               {kShanghaiA, "600600", "清达啤酒"},
                               {kShanghaiB, "900901", "云赛B股"}});
        kxtest::AddTestMarket(0x2100, "香港", 1000, {{kHongKong, "00168", "清达啤酒股份"}});
        ReplaceFinanceTable({{"600000", ShareCapital(1000, 900, 0, 0)},
                             {"600036", ShareCapital(float(kMissingFinanceValue), 100, 0, 0)},
                             {"600600", ShareCapital(1300, 700, 0, 600)}});
        companyFile = GetSysPath(SysPathSetting) + "UniteAnalyseStock.ini";
        columnFile = GetSysPath(SysPathSetting) + "UniteAnalyseColName.def";
        QuoteWindowServices::Get().sendServerRequest = [this](const void* packet, int length, int, int) {
            requests.emplace_back(static_cast<const char*>(packet), size_t(length));
            return 1;
        };
    }
    void TearDown() override
    {
        QuoteWindowServices::Get().sendServerRequest = nullptr;
        kx::DeleteFilePath(companyFile);
        kx::DeleteFilePath(columnFile);
        ClearFinanceData(true);
        ReleaseAllMarkets();
    }
    void WriteCompanies(const std::string& text) { ASSERT_TRUE(kx::ReplaceFileAtomically(companyFile, text)); }

    // Three companies: A and H, B alone, A alone; section 3 ends the list.
    void WriteThreeCompanies()
    {
        WriteCompanies("[0]\r\nA-Type=4353\r\nA-Code=600600  \r\nH-Type=8449\r\nH-Code=00168\r\n"
                       "[1]\r\nB-Type=4354\r\nB-Code=900901\r\n"
                       "[2]\r\nA-Type=4353\r\nA-Code=600036\r\n"
                       "[3]\r\nA-Type=4353\r\nA-Code=\r\n"
                       "[4]\r\nA-Type=4353\r\nA-Code=600000\r\n");
    }

    std::string companyFile, columnFile;
    std::vector<std::string> requests;
};

TEST_F(UniteAnalysisTest, TheDefaultColumnSetIsWrittenAsTheArchiveAndReadBack)
{
    ASSERT_TRUE(WriteUniteColumns(columnFile, DefaultUniteColumns()));
    EXPECT_EQ(Slurp(columnFile), kDefaultColumnFile);
    std::vector<UniteColumn> columns;
    ASSERT_TRUE(ReadUniteColumns(columnFile, columns));
    EXPECT_EQ(columns, DefaultUniteColumns());

    // Damaged archives change nothing: cut inside a title, a count beyond the file.
    const std::vector<UniteColumn> kept{{11223, "A股代码"}};
    for (const std::string& damaged : {kDefaultColumnFile.substr(0, 30), std::string("\xFF\xFF\0\0\xD8\x2B\x00", 7),
                                       std::string("\xFF\xFF\xFF\xFF", 4), std::string("\x01\0", 2)}) {
        ASSERT_TRUE(kx::ReplaceFileAtomically(columnFile, damaged));
        columns = kept;
        EXPECT_FALSE(ReadUniteColumns(columnFile, columns)) << damaged.size();
        EXPECT_EQ(columns, kept);
    }
}

TEST_F(UniteAnalysisTest, SectionsMakeCompaniesUntilOneListsNoShare)
{
    WriteThreeCompanies();
    const std::vector<UniteCompany> companies = LoadUniteCompanies(companyFile);
    ASSERT_EQ(companies.size(), 3u);
    EXPECT_EQ(companies[0].shares[kUniteShareA]->GetName(), "清达啤酒");
    EXPECT_EQ(companies[0].shares[kUniteShareB], nullptr);
    EXPECT_EQ(companies[0].shares[kUniteShareH]->GetName(), "清达啤酒股份");
    EXPECT_EQ(companies[1].shares[kUniteShareA], nullptr);
    EXPECT_EQ(companies[1].shares[kUniteShareB]->GetName(), "云赛B股");
    EXPECT_EQ(companies[2].shares[kUniteShareA]->GetName(), "昭山银行");

    // Cells: names and codes by class, ratios and total share capital from
    // the A share's finance record ("0.00%" when the total is invalid),
    // nothing for a company without A share finance, columns not filled.
    struct Case {
        size_t company;
        uint16_t column;
        std::optional<std::string> text;
    } cases[] = {
        {0, 11224, "清达啤酒"},      {0, 11223, "600600"},     {0, 11251, "00168"},
        {0, 11238, ""},              {0, 11228, "53.85%"},     {0, 11256, "46.15%"},
        {0, 11242, "0.00%"},         {0, 11267, "1300.000000"}, {0, 11225, ""},
        {1, 11228, std::nullopt},    {1, 11267, std::nullopt}, {1, 11238, "云赛B股"},
        {2, 11228, "0.00%"},         {2, 11267, "0.000000"},   {0, 11226, std::nullopt},
        {0, 11265, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniteCellText(c.column, companies[c.company]), c.text) << c.company << " " << c.column;
}

TEST_F(UniteAnalysisTest, NumbersSortByValueAndTextsByteByByte)
{
    std::vector<std::string> cells{"9.00%", "10.00%", "", "昭山", "-1.5", "100", "蒲帆"};
    std::stable_sort(cells.begin(), cells.end(), UniteCellLess);
    EXPECT_EQ(cells, (std::vector<std::string>{"", "蒲帆", "昭山", "-1.5", "9.00%", "10.00%", "100"}));
}

TEST_F(UniteAnalysisTest, AMissingCompanyFileIsReportedAndTheListStaysEmpty)
{
    dialogtest::MessageBoxRecorder boxes;
    CDlgUniteAnalysis dialog(nullptr);
    ASSERT_TRUE(dialog.m_hWnd);
    dialog.ShowLinkage();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"文件" + companyFile + "不存在!"});
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Slurp(columnFile), kDefaultColumnFile);
}

// A 0x0201 answer: records of 32 bytes and the class's body, latest price at 44.
std::string QuoteAnswer(uint8_t serial, uint32_t requester, const std::vector<std::pair<StockCode, int32_t>>& quotes)
{
    std::string answer(20, '\0');
    PacketHeader header{};
    header.type = 0x0201;
    header.index = serial;
    header.requester = requester;
    std::memcpy(answer.data(), &header, sizeof header);
    kx::WriteAt<uint16_t>(answer.data(), 16, uint16_t(quotes.size()));
    for (const auto& [code, latest] : quotes) {
        std::string record(size_t(GetRealTimeDataLength(&code, 32)), '\0');
        std::memcpy(record.data(), &code, sizeof code);
        kx::WriteAt<int32_t>(record.data(), 44, latest);
        answer += record;
    }
    return answer;
}

void Deliver(CWnd& window, const std::string& packet)
{
    CommNotify notify{};
    notify.size = 36;
    notify.kind = kNotifyReceived;
    notify.event = kEventComplete;
    notify.currentLength = int32_t(packet.size());
    notify.data = packet.data();
    window.SendMessage(g_msgQuorCommData, g_msgQuorCommData, reinterpret_cast<LPARAM>(&notify));
}

std::vector<std::string> Column(CDlgUniteAnalysis& dialog, int column)
{
    std::vector<std::string> texts;
    for (int item = 0; item < dialog.List().GetItemCount(); ++item)
        texts.push_back(dialog.List().GetItemText(item, column));
    return texts;
}

TEST_F(UniteAnalysisTest, TheWindowAsksForTheQuotesAndShowsTheLatestPrices)
{
    WriteThreeCompanies();
    dialogtest::MessageBoxRecorder boxes;
    CDlgUniteAnalysis dialog(nullptr);
    dialog.ShowLinkage();
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(dialog.List().GetItemCount(), 3);
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"清达啤酒", "", "昭山银行"}));
    EXPECT_EQ(Column(dialog, 2), (std::vector<std::string>{"53.85%", "", "0.00%"}));
    EXPECT_EQ(Column(dialog, 11), (std::vector<std::string>{"1300.000000", "", "0.000000"}));

    // 28 + 24 bytes a company: three codes each, zero for a missing class, 8 zero bytes.
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    ASSERT_EQ(request.size(), 28u + 24u * 3u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 0), 0x0201);
    EXPECT_EQ(uint8_t(request[2]), dialog.RequestSerial());
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 16), 9);
    EXPECT_EQ(request.substr(20, 24), std::string("\x01\x11" "600600" "\0\0\0\0\0\0\0\0" "\x01\x21" "00168\0", 24));
    EXPECT_EQ(request.substr(44, 24), std::string("\0\0\0\0\0\0\0\0" "\x02\x11" "900901" "\0\0\0\0\0\0\0\0", 24));
    EXPECT_EQ(request.substr(92), std::string(8, '\0'));

    const StockCode tsingtaoA{kShanghaiA, {'6', '0', '0', '6', '0', '0'}};
    const StockCode tsingtaoH{kHongKong, {'0', '0', '1', '6', '8', '\0'}};
    const StockCode b{kShanghaiB, {'9', '0', '0', '9', '0', '1'}};
    // Another window's answer and a stale serial are not taken.
    Deliver(dialog, QuoteAnswer(dialog.RequestSerial(), 1234, {{tsingtaoA, 99000}}));
    Deliver(dialog, QuoteAnswer(uint8_t(dialog.RequestSerial() + 1), CDlgUniteAnalysis::kRequesterKey,
                                {{tsingtaoA, 99000}}));
    EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"", "", ""}));
    std::string answer = QuoteAnswer(dialog.RequestSerial(), CDlgUniteAnalysis::kRequesterKey,
                                     {{tsingtaoA, 45670}, {tsingtaoH, 38200}, {b, 512}});
    // A count past the records stops at the last whole one.
    kx::WriteAt<uint16_t>(answer.data(), 16, 7);
    Deliver(dialog, answer);
    EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"45.67", "", ""}));
    EXPECT_EQ(Column(dialog, 7), (std::vector<std::string>{"38.200", "", ""}));
    EXPECT_EQ(Column(dialog, 4), (std::vector<std::string>{"", "0.512", ""}));
    dialogtest::SaveWindowPicture(dialog.m_hWnd, "linkage.png");
    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(UniteAnalysisTest, ColumnCommandsReplaceAppendAndDeleteAndTheSetIsKeptOnClose)
{
    WriteThreeCompanies();
    CDlgUniteAnalysis dialog(nullptr);
    dialog.ShowLinkage();
    // No current column: appended with "0" texts, then filled.
    dialog.SendMessage(WM_COMMAND, 11223, 0);
    ASSERT_EQ(dialog.Columns().size(), 13u);
    EXPECT_EQ(dialog.Columns().back(), (UniteColumn{11223, "A股代码"}));
    EXPECT_EQ(Column(dialog, 12), (std::vector<std::string>{"600600", "", "600036"}));
    dialog.SendMessage(WM_COMMAND, 11229, 0);
    EXPECT_EQ(Column(dialog, 13), (std::vector<std::string>{"0", "0", "0"}));

    // The current column is replaced; a column it does not fill keeps the old texts.
    dialog.SendMessage(g_msgCompileData, 10, 0);
    dialog.SendMessage(WM_COMMAND, 11226, 0);
    EXPECT_EQ(dialog.Columns()[0], (UniteColumn{11226, "A股成交量"}));
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"清达啤酒", "", "昭山银行"}));
    dialog.SendMessage(g_msgCompileData, 10, 1);
    dialog.SendMessage(WM_COMMAND, 11271, 0);
    EXPECT_EQ(dialog.Columns()[1], (UniteColumn{11228, "A比例"}));
    EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"53.85%", "", "0.00%"}));
    dialog.SendMessage(g_msgCompileData, 10, 40);
    dialog.SendMessage(WM_COMMAND, 11271, 0);
    EXPECT_EQ(dialog.Columns().size(), 13u);

    dialog.OnCancel();
    std::vector<UniteColumn> stored;
    ASSERT_TRUE(ReadUniteColumns(dialog.ColumnFilePath(), stored));
    EXPECT_EQ(stored, dialog.Columns());
    dialog.ShowLinkage();  // shown again with the reduced set
    EXPECT_EQ(dialog.Columns().size(), 13u);
    EXPECT_EQ(dialog.List().GetItemCount(), 3);
}

TEST_F(UniteAnalysisTest, HeaderClicksSortDescendingFirstThenReverse)
{
    WriteThreeCompanies();
    CDlgUniteAnalysis dialog(nullptr);
    dialog.ShowLinkage();
    NMLISTVIEW click;
    click.hdr.hwndFrom = dialog.List().m_hWnd;
    click.hdr.idFrom = CDlgUniteAnalysis::kListId;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 2;  // "A比例"
    const auto clickHeader = [&] {
        dialog.SendMessage(WM_NOTIFY, CDlgUniteAnalysis::kListId, reinterpret_cast<LPARAM>(&click));
    };
    clickHeader();
    EXPECT_EQ(Column(dialog, 2), (std::vector<std::string>{"53.85%", "0.00%", ""}));
    clickHeader();
    EXPECT_EQ(Column(dialog, 2), (std::vector<std::string>{"", "0.00%", "53.85%"}));
    EXPECT_EQ(dialog.List().GetItemData(0), 1u);  // the row keeps its number
    click.iSubItem = 0;
    clickHeader();
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"昭山银行", "清达啤酒", ""}));
}

// Stands in for the active page frame: what the linkage window sends it.
class LinkageFrame : public CWnd {
public:
    std::vector<std::pair<WPARAM, std::string>> received;  // code, security

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileDragData)
            received.emplace_back(wParam, reinterpret_cast<const DragDataRecord*>(lParam)->stock.GetCodeString());
        else if (message == g_msgCompileData)
            received.emplace_back(wParam, GetCodeText(*reinterpret_cast<const StockCodeInfo*>(lParam)));
        else
            return CWnd::WindowProc(message, wParam, lParam);
        return 1;
    }
};

TEST_F(UniteAnalysisTest, ADoubleClickOpensTheFirstShareAndOverlaysTheOthers)
{
    WriteThreeCompanies();
    CDlgUniteAnalysis dialog(nullptr);
    dialog.ShowLinkage();
    LinkageFrame frame;
    ASSERT_TRUE(frame.CreateMessageWindow("frame"));
    auto& active = GetBarServices().activePageFrame;
    const auto saved = active;
    active = [&frame]() -> CWnd* { return &frame; };
    NMITEMACTIVATE click;
    click.hdr.hwndFrom = dialog.List().m_hWnd;
    click.hdr.idFrom = CDlgUniteAnalysis::kListId;
    click.hdr.code = NM_DBLCLK;
    for (int item : {0, 1, -1}) {
        click.iItem = item;
        dialog.SendMessage(WM_NOTIFY, CDlgUniteAnalysis::kListId, reinterpret_cast<LPARAM>(&click));
    }
    active = saved;
    EXPECT_EQ(frame.received, (std::vector<std::pair<WPARAM, std::string>>{
                                  {4096, "600600"}, {20, "00168"}, {4096, "900901"}}));
    frame.DestroyWindow();
}

TEST_F(UniteAnalysisTest, FreeDataEmptiesTheWindowsData)
{
    WriteThreeCompanies();
    CDlgUniteAnalysis dialog(nullptr);
    dialog.ShowLinkage();
    dialog.FreeData();
    EXPECT_TRUE(dialog.Companies().empty());
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_TRUE(dialog.Columns().empty());
}

}  // namespace
