// The marks of a K-line page's bars: information groups, finance dates and
// ex-rights entries in one notes chain, and the after-close information
// index answered on the information connection through the plug-in.
#include "KLineDataFixture.h"

#include <BarMarks.h>

#include <ExRights.h>
#include <FinanceStatement.h>
#include <SysPath.h>
#include <TypedObject.h>

#include <commlet/Commlet.h>
#include <kxplat/FileSystem.h>

#include <cstring>

namespace kxklinetest {
namespace {

// Loads 20 generated day bars into a page and checks the flag bits and notes that marking leaves
// on them. Some tests hand marks to the loaded page through MarkDays, SetFinanceMarks,
// InstallInfoIndex or an index answer. Others write a table or file first and then make, request
// and answer a second page, because the one from SetUp was loaded without it. Day, Note and
// MarkedBars read the page's own records, while the generated bars serve as the expected dates and
// prices.
class KLineMarksTest : public KLineDataTest {
protected:
    // The request goes out before the bars are answered. The count is asserted because the tests
    // index the bars directly; a fatal failure here keeps the test body from running.
    void SetUp() override
    {
        KLineDataTest::SetUp();
        bars = GenerateBars(20, 10500);
        MakeCut();
        Request();
        AnswerBars(bars);
        ASSERT_EQ(Main().count, 20);
    }
    OverlayStock& Main() { return *cut->Stocks().front(); }
    const DayRecord& Day(int index) { return Main().records[index]; }
    // The result is untyped, so the caller must cast by slot: InfoDateGroup for information, a
    // vector of int32_t for finance, ExRightRecord for ex-rights. Null means that the bar has no
    // note of that kind.
    const void* Note(int index, int slot) { return BarNoteValue(Day(index), cut->GetMarkHolders(), slot); }
    void Mark() { cut->MarkDays(nullptr, Main().records.get(), Main().count); }

    // The record starts zeroed and at most 63 bytes of the title are copied, so the byte after the
    // copied text stays zero. The date sits at offset 3.
    static InfoRecord Entry(int32_t date, const char* title)
    {
        InfoRecord entry{};
        entry.SetInt32(3, date);
        std::strncpy(entry.TitleField(), title, 63);
        return entry;
    }
    // Dates are read from the page's bars, so bars must be loaded first. Each index gives a group
    // of its own with one entry.
    std::unique_ptr<InfoIndexList> IndexOf(std::initializer_list<int> indexes)
    {
        auto list = std::make_unique<InfoIndexList>();
        for (int index : indexes)
            list->push_back(InfoDateGroup{Day(index).date, {Entry(Day(index).date, "公告")}});
        return list;
    }
    // An index answer on the information connection: a 20-byte head and the
    // records.
    std::vector<uint8_t> IndexAnswer(uint16_t type, uint8_t serial, std::initializer_list<int> indexes)
    {
        std::vector<uint8_t> packet(20);
        // The type goes in low byte first: 0x0502 becomes the bytes 02 05.
        packet[0] = uint8_t(type);
        packet[1] = uint8_t(type >> 8);
        packet[2] = serial;
        // A repeated index appends a second record with the same date, so {2, 2, 9} gives three
        // records on two dates.
        for (int index : indexes) {
            const InfoRecord entry = Entry(Day(index).date, "业绩快报");
            packet.insert(packet.end(), entry.bytes, entry.bytes + sizeof entry.bytes);
        }
        return packet;
    }
    void DeliverAlt(const std::vector<uint8_t>& packet)
    {
        // The block has exactly the packet's length, so a read past the packet leaves the
        // allocation, where a memory checker can report it. It is freed on return, so nothing may
        // point into it afterwards.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[packet.size()]);
        std::memcpy(exact.get(), packet.data(), packet.size());
        CommNotify notify{};
        notify.size = 36;
        notify.event = kEventComplete;
        // Equal lengths present the answer as complete in one piece.
        notify.totalLength = notify.currentLength = int32_t(packet.size());
        notify.data = exact.get();
        cut->OnCommDataAlt(&notify, page.get());
    }
    // Counts the information bit, which a finance date sets as well, so bars with a finance date
    // alone are included.
    int MarkedBars()
    {
        int marked = 0;
        for (int i = 0; i < Main().count; ++i)
            marked += (Day(i).flags & kMarkInformation) != 0;
        return marked;
    }

    // Stays as generated, even where the page merges its bars or inverts their prices.
    std::vector<DayRecord> bars;
};

TEST_F(KLineMarksTest, InformationFinanceAndExRightsShareOneChain)
{
    ReplaceExRightTable({{"600000", {MakeExRightRecord(bars[5].date, 0.3f, 0, 0, 0)}}});
    MakeCut();  // the page takes the stock's ex-rights entries with its answer
    Request();
    AnswerBars(bars);
    cut->SetFinanceMarks({{bars[5].date, 111}, {bars[8].date, 222}});
    // The index covers bars 3 and 5 and the finance dates bars 5 and 8, so bar 3 has information
    // alone, bar 8 finance alone, bar 5 both, and bar 4 neither.
    cut->MarkDays(IndexOf({3, 5}), Main().records.get(), Main().count);
    // Information, finance and ex-rights on one bar: every item stays.
    EXPECT_EQ(Day(5).flags & 0x20A1, 0x20A1);
    ASSERT_NE(Note(5, kNoteInformation), nullptr);
    EXPECT_EQ(static_cast<const InfoDateGroup*>(Note(5, kNoteInformation))->date, bars[5].date);
    ASSERT_NE(Note(5, kNoteFinance), nullptr);
    // The note is the whole row as given, date first, so the value 111 is element 1.
    EXPECT_EQ(static_cast<const std::vector<int32_t>*>(Note(5, kNoteFinance))->at(1), 111);
    ASSERT_NE(Note(5, kNoteExRights), nullptr);
    const int32_t exRightsDate = static_cast<const ExRightRecord*>(Note(5, kNoteExRights))->date;
    EXPECT_EQ(exRightsDate, bars[5].date);
    // A group without a finance date keeps its bit; a finance date alone sets it.
    EXPECT_EQ(Day(3).flags & kMarkInformation, kMarkInformation);
    EXPECT_EQ(Note(3, kNoteFinance), nullptr);
    EXPECT_EQ(Day(8).flags & 0x0021, 0x0021);
    EXPECT_EQ(Note(8, kNoteInformation), nullptr);
    EXPECT_EQ(Day(4).flags & kMarkInformation, 0);
    EXPECT_EQ(Day(4).reserved36, 0);
    cut.reset();  // the page borrows the table's entries
    ReplaceExRightTable({});
}

// The bars' notes point into the finance marks: marks given again take the
// place of the old ones at once, not at the next rebuild of the bars.
TEST_F(KLineMarksTest, FinanceMarksGivenAgainReplaceTheBarsNotes)
{
    cut->SetFinanceMarks({{bars[5].date, 111}});
    // Attaches the first marks to the bars. It is not called again below, so the later changes
    // must come from SetFinanceMarks itself.
    Mark();
    ASSERT_NE(Note(5, kNoteFinance), nullptr);
    // Bar 8 had no note before, so this call has to add a note as well as replace the one on bar
    // 5.
    cut->SetFinanceMarks({{bars[5].date, 333}, {bars[8].date, 444}});
    for (const auto& [index, value] : {std::pair{5, 333}, std::pair{8, 444}}) {
        const auto* note = static_cast<const std::vector<int32_t>*>(Note(index, kNoteFinance));
        ASSERT_NE(note, nullptr) << index;
        EXPECT_EQ(note->at(1), value) << index;
    }
    cut->SetFinanceMarks({});
    EXPECT_EQ(Note(5, kNoteFinance), nullptr);
    EXPECT_EQ(Note(8, kNoteFinance), nullptr);
}

// The stock's finance statements, as the data source reads them, mark the
// bars of their report dates when the bars arrive.
TEST_F(KLineMarksTest, TheStocksFinanceStatementsMarkTheirDays)
{
    std::string file;
    // Both statements go into one file as raw records, one after the other.
    for (const int index : {4, 11}) {
        FinanceStatementRecord statement{};
        std::memcpy(statement.code, "600000", 6);
        statement.reportKey = bars[size_t(index)].date;
        file.append(reinterpret_cast<const char*>(&statement), sizeof statement);
    }
    const std::string path = GetSysPath(SysPathFinancialData) + "600000.dat";
    kx::CreateFolderChain(GetSysPath(SysPathFinancialData));
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, file));
    // The page from SetUp was loaded before the file existed, so a new one has to read it.
    MakeCut();
    Request();
    AnswerBars(bars);
    for (const int index : {4, 11}) {
        EXPECT_EQ(Day(index).flags & 0x0021, 0x0021) << index;
        const auto* note = static_cast<const std::vector<int32_t>*>(Note(index, kNoteFinance));
        ASSERT_NE(note, nullptr) << index;
        EXPECT_EQ(note->front(), bars[size_t(index)].date);
    }
    EXPECT_EQ(Day(5).flags & kMarkFinance, 0);
    // The page goes first, then the file, which would otherwise mark the bars of later pages of
    // this stock.
    cut.reset();
    kx::DeleteFilePath(path);
}

TEST_F(KLineMarksTest, DroppingTheIndexKeepsOnlyTheFinanceBits)
{
    // The row holds a date and no value; the date is enough to place the mark.
    cut->SetFinanceMarks({{bars[8].date}});
    cut->MarkDays(IndexOf({3, 8}), Main().records.get(), Main().count);
    ASSERT_EQ(MarkedBars(), 2);
    // An index without groups replaces the one with two. Bar 3 loses its bit and note, while bar 8
    // keeps the bit because its finance date sets it too.
    cut->MarkDays(std::make_unique<InfoIndexList>(), Main().records.get(), Main().count);
    EXPECT_EQ(Day(3).flags & kMarkInformation, 0);
    EXPECT_EQ(Note(3, kNoteInformation), nullptr);
    EXPECT_EQ(Day(8).flags & kMarkInformation, kMarkInformation);
}

TEST_F(KLineMarksTest, MemoEntriesMarkTheirDays)
{
    MemoRecord memo{};
    // The date lies at byte 195, which is not aligned for a 32-bit value, hence the byte copy.
    std::memcpy(memo.bytes + 195, &bars[6].date, 4);
    const std::string folder = GetSysPath(SysPathMemo) + "600000\\";
    kx::CreateFolderChain(folder);
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "600000.idx",
                                          std::string_view(reinterpret_cast<const char*>(memo.bytes), sizeof memo.bytes)));
    MakeCut();
    Request();
    AnswerBars(bars);
    EXPECT_EQ(Day(6).flags & 0x2400, 0x2400);
    EXPECT_EQ(Day(5).flags & kMarkMemo, 0);
    kx::DeleteFilePath(folder + "600000.idx");
}

TEST_F(KLineMarksTest, InformationAnswersGoThroughThePlugin)
{
    const std::string plugin = kx::GetProgramFolder() + "libinfoDll.so";
    kx::DeleteFilePath(plugin);
    // An answer carries the serial in a single byte, so the request's serial is cut to its low
    // byte.
    const auto serial = uint8_t(GetRequestSerial());
    // Without the plug-in nothing is marked and nothing fails.
    DeliverAlt(IndexAnswer(0x0502, serial, {2, 9}));
    EXPECT_EQ(MarkedBars(), 0);

    // The same page is used before and after the copy, so an earlier delivery without the plug-in
    // must not stop later ones from using it.
    ASSERT_TRUE(kx::CopyFilePath(kx::GetProgramFolder() + "fixtures\\libinfoDll.so", plugin, false));
    DeliverAlt(IndexAnswer(0x0502, uint8_t(serial - 1), {2, 9}));  // an answer to an older request
    DeliverAlt(IndexAnswer(0x0503, serial, {2, 9}));              // not an index answer
    EXPECT_EQ(MarkedBars(), 0);
    // The two records for bar 2 share a date and end up in one group, so two bars are marked, not
    // three.
    DeliverAlt(IndexAnswer(0x0502, serial, {2, 2, 9}));
    EXPECT_EQ(MarkedBars(), 2);
    const auto* group = static_cast<const InfoDateGroup*>(Note(2, kNoteInformation));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->records.size(), 2u);
    EXPECT_EQ(group->records[0].Title(), "业绩快报");
    // The cursor is still on the newest bar, index 19 of 20, after the index has come in.
    EXPECT_EQ(cut->GetCursorIndex(), 19);
    kx::DeleteFilePath(plugin);
}

TEST_F(KLineMarksTest, TheTipOfAPointBesideAnExRightsDay)
{
    ReplaceExRightTable({{"600000", {MakeExRightRecord(bars[12].date, 0, 0, 0, 0.25f)}}});
    MakeCut();
    Request();
    AnswerBars(bars);
    RECT own{0, 0, 1000, 700};
    // The page needs a rectangle before bar positions can be measured.
    cut->MoveTo(&own, page.get());
    CDrawTechKLine& main = *cut->FindFigure(kPaneIdMain);
    const RECT plot = main.GetIndexRangeRect(11, 11);
    // The point is 5 pixels right of bar 11, towards the ex-rights day on bar 12, and the tip must
    // still be that of bar 12.
    const int x = main.GetIndexX(11) + 5, y = plot.bottom - 8;
    cut->TrackPoint(x, y, page.get(), FALSE, 0);
    EXPECT_EQ(cut->GetTipRecord().title, "除权日提示");
    const int32_t date = bars[12].date;
    // The entry's 0.25 is per share and the tip speaks of ten shares, hence 2.500. The date is
    // split by division: 20240315 gives 2024, 3 and 15.
    char body[64];
    std::snprintf(body, sizeof body, "%04d年%02d月%02d日除权(每十股:红利2.500元)", date / 10000, date / 100 % 100,
                  date % 100);
    EXPECT_EQ(cut->GetTipRecord().address, body);
    cut.reset();
    ReplaceExRightTable({});
}

TEST_F(KLineMarksTest, AnIndexKeepsMergedBarsMerged)
{
    std::vector<DayRecord> merged(bars);
    // Merges a copy in place to learn the count the page should reach.
    const int mergedCount = MergeBarsByDirection(merged.data(), int(merged.size()));
    // If nothing merged, the count below could not tell merged bars from plain ones.
    ASSERT_LT(mergedCount, 20);
    cut->SetMainStyle(kMainStyleMerged);
    cut->InstallInfoIndex(IndexOf({1}), page.get());
    EXPECT_EQ(Main().count, mergedCount);
    // The unmerged bars stay in the backup while the merged ones are shown.
    EXPECT_EQ(Main().backupCount, 20);
}

// While "反汇率" is on, an arriving index rebuilds the bars with their prices
// still inverted.
TEST_F(KLineMarksTest, AnIndexArrivingWhileInvertedKeepsThePricesInverted)
{
    cut->SetInverseRate(true);
    // The bars are answered again with the switch already on, so they arrive inverted.
    AnswerBars(bars);
    std::vector<int32_t> shown;
    for (int i = 0; i < Main().count; ++i)
        shown.push_back(Day(i).close);
    // Guards the comparison below: equal prices would mean that no inversion had taken place.
    ASSERT_NE(shown.front(), bars.front().close);
    cut->InstallInfoIndex(IndexOf({1}), page.get());
    ASSERT_EQ(Main().count, int(shown.size()));
    for (int i = 0; i < Main().count; ++i)
        EXPECT_EQ(Day(i).close, shown[size_t(i)]) << i;
    EXPECT_TRUE(cut->ShowsInverseRates());
}

}  // namespace
}  // namespace kxklinetest
