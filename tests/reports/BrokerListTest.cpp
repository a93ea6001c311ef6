// The broker seat dialog: seats of a broker, the 2053 request on the Hong
// Kong connection and the two queue lists of its answer.
#include "DlgBrokerList.h"
#include "PanelTestSupport.h"

#include <BrokerTable.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Profile.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Messages.h>

#include <cstring>

namespace {

// Each test gets a two-broker seat table loaded from an ini file and one live seat dialog. The
// tests drive the dialog with OpenSeat or window messages, read its requests from sent, and feed
// it answers built by SeatAnswer under the requester key found in those requests.
class BrokerListTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        const std::string file = kx::GetProgramFolder() + "broker_seats.ini";
        // CS and CE bound a broker's seat range, both ends included: 1234 to 1236 stands for three
        // seats, while 4000 to 4000 is a range of one.
        const std::pair<const char*, const char*> details[] = {
            {"NC0", "甲证券"}, {"NE0", "Alpha"}, {"CS0", "1234"}, {"CE0", "1236"},
            {"NC1", "乙证券"}, {"NE1", "Beta"},  {"CS1", "4000"}, {"CE1", "4000"},
        };
        WritePrivateProfileString("BROKER", "NUM", "2", file.c_str());
        for (const auto& [key, value] : details)
            WritePrivateProfileString("DETAIL", key, value, file.c_str());
        ReleaseBrokerTable(false);
        ASSERT_EQ(LoadBrokerTable(file), 2);
        dialog = new CDlgBrokerList(&host);
        // TearDown finds the dialog through this slot, so a dialog not entered here would never be
        // destroyed.
        CDlgBrokerList::InstanceSlot() = dialog;
        dialog->MoveWindow(0, 0, 760, 360, TRUE);
    }
    void TearDown() override
    {
        // The dialog deletes itself with its window.
        if (CDlgBrokerList* open = CDlgBrokerList::Instance())
            open->DestroyWindow();
        EXPECT_EQ(CDlgBrokerList::Instance(), nullptr);
        // The broker table goes after the dialog's window, so the dialog never outlives the table
        // it was opened on.
        ReleaseBrokerTable(true);
        PanelTest::TearDown();
    }

    // A 2053 answer: per seat, its queue entries (code, side, level, count).
    struct QueueEntry {
        StockCode code;
        uint8_t side;
        uint8_t level;
        uint8_t count;
    };
    // Blocks start at byte 20, after the header and the block count. Each takes 8 bytes for seat
    // and entry count plus 12 per entry. A seat text must hold at least four characters, because
    // four bytes are copied without a length check.
    std::vector<uint8_t> SeatAnswer(uint32_t requester,
                                    const std::vector<std::pair<std::string, std::vector<QueueEntry>>>& blocks)
    {
        std::vector<uint8_t> packet = AnswerHeader(2053, 0, requester);
        Put<int32_t>(packet, 16, static_cast<int32_t>(blocks.size()));
        for (const auto& [seat, entries] : blocks) {
            const size_t at = packet.size();
            packet.resize(at + 8 + 12 * entries.size());
            std::memcpy(packet.data() + at, seat.data(), 4);
            Put<int32_t>(packet, at + 4, static_cast<int32_t>(entries.size()));
            for (size_t i = 0; i < entries.size(); ++i) {
                // The second entry of the first block starts at 20 + 8 + 12 = 40. Of its 12 bytes
                // the code fills 8 and side, level and count one each; the last byte stays zero.
                const size_t e = at + 8 + 12 * i;
                Put<StockCode>(packet, e, entries[i].code);
                Put<uint8_t>(packet, e + 8, entries[i].side);
                Put<uint8_t>(packet, e + 9, entries[i].level);
                Put<uint8_t>(packet, e + 10, entries[i].count);
            }
        }
        return packet;
    }

    static std::vector<std::vector<std::string>> ListRows(CListCtrl& list)
    {
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back({list.GetItemText(i, 0), list.GetItemText(i, 1), list.GetItemText(i, 2), list.GetItemText(i, 3)});
        return rows;
    }

    CDlgBrokerList* dialog = nullptr;
};

TEST_F(BrokerListTest, SeatsAllSeatsAndTheQueues)
{
    // Seat 1235 is not written in the ini file; it is found because it lies between 1234 and 1236.
    ASSERT_EQ(dialog->OpenSeat("1235", FALSE), 1);
    ASSERT_EQ(dialog->m_seatList.GetCount(), 4);
    std::vector<std::string> seats;
    for (int i = 0; i < 4; ++i) {
        std::string text;
        dialog->m_seatList.GetText(i, text);
        seats.push_back(text);
    }
    EXPECT_EQ(seats, (std::vector<std::string>{"All", "1234", "1235", "1236"}));
    // "All" takes row 0, so the second seat of the range is row 2.
    EXPECT_EQ(dialog->m_seatList.GetCurSel(), 2);
    ASSERT_EQ(sent.size(), 1u);
    // The seat count is a 16-bit value at byte 16 and the seats follow from byte 20, four bytes
    // each: 20 + 4 = 24 for one seat, and 20 + 3 * 4 = 32 for "All" below.
    EXPECT_EQ(sent[0].bytes.size(), 24u);
    EXPECT_EQ(sent[0].key, 5);
    EXPECT_EQ(sent[0].mode, 2);
    EXPECT_EQ(Get<uint16_t>(sent[0].bytes, 0), 2053);
    EXPECT_EQ(Get<uint16_t>(sent[0].bytes, 16), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].bytes.data()) + 20, 4), "1235");

    dialog->m_seatList.SetCurSel(0);
    // SetCurSel sends no LBN_SELCHANGE in Win32, so the notification is sent by hand to make the
    // dialog react.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(10317, LBN_SELCHANGE), LPARAM(dialog->m_seatList.GetSafeHwnd().id));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].bytes.size(), 32u);
    EXPECT_EQ(Get<uint16_t>(sent[1].bytes, 16), 3);
    EXPECT_NE(Get<uint8_t>(sent[1].bytes, 2), Get<uint8_t>(sent[0].bytes, 2));

    const StockCode puFanBank = CodeOf(kPanelShanghai, "600000");
    const StockCode airport = CodeOf(kPanelShanghai, "600004");
    // The requester key stands at byte 4 of the request, and an answer has to carry the same key
    // to be accepted.
    const uint32_t key = Get<uint32_t>(sent[1].bytes, 4);
    // Side 1 belongs in the buy list and side 0 in the sell list. The entry with an empty code
    // must appear in neither, and the sell rows must follow the order of the blocks.
    const auto answer = SeatAnswer(key, {{"1234", {{puFanBank, 1, 2, 3}, {airport, 0, 1, 5}, {StockCode{}, 1, 1, 1}}},
                                         {"1236", {{puFanBank, 0, 4, 1}}}});
    // Only answers to the dialog's own key are taken.
    EXPECT_EQ(dialog->SendMessage(g_msgQuorCommData, 0, 0), 0);
    Broadcast(*dialog, SeatAnswer(key + 1, {{"1234", {{puFanBank, 1, 2, 3}}}}));
    EXPECT_EQ(dialog->m_buyList.GetItemCount(), 0);
    Broadcast(*dialog, answer);
    EXPECT_EQ(ListRows(dialog->m_buyList), (std::vector<std::vector<std::string>>{{"600000", "蒲帆银行", "2", "3"}}));
    EXPECT_EQ(ListRows(dialog->m_sellList),
              (std::vector<std::vector<std::string>>{{"600004", "碧源机场", "1", "5"}, {"600000", "蒲帆银行", "4", "1"}}));

    // One seat lists only its own block.
    dialog->m_seatList.SetCurSel(3);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(10317, LBN_SELCHANGE), LPARAM(dialog->m_seatList.GetSafeHwnd().id));
    // Row 3 is seat 1236. The answer still carries a block for 1234, whose buy entry must be
    // skipped, so the buy row left by the previous answer disappears.
    Broadcast(*dialog, SeatAnswer(Get<uint32_t>(sent.back().bytes, 4), {{"1234", {{puFanBank, 1, 2, 3}}}, {"1236", {{puFanBank, 0, 4, 1}}}}));
    EXPECT_EQ(dialog->m_buyList.GetItemCount(), 0);
    EXPECT_EQ(dialog->m_sellList.GetItemCount(), 1);

    // Seat blocks whose entries run past the answer are not read.
    std::vector<uint8_t> cut = SeatAnswer(key, {{"1236", {{puFanBank, 0, 4, 1}}}});
    // Byte 24 is the entry count of the first block (20 + 4). A count of 1000 would need 12000
    // bytes where 12 are present. The sell list held one row before, so zero rows shows that it
    // was emptied and nothing was read in.
    Put<int32_t>(cut, 24, 1000);
    Broadcast(*dialog, cut);
    EXPECT_EQ(dialog->m_sellList.GetItemCount(), 0);
}

TEST_F(BrokerListTest, TypedSeatsAndUnknownSeats)
{
    // 9999 lies in neither broker's range, so nothing is opened and no request goes out.
    EXPECT_EQ(dialog->OpenSeat("9999", FALSE), 0);
    EXPECT_TRUE(sent.empty());
    // A five-character text known to the broker table: its first four
    // characters become the seat.
    dialog->SetDlgItemText(10036, "Alpha");
    dialog->SendMessage(WM_COMMAND, 10070, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(CDlgBrokerList::CodeText(dialog->m_seat), "Alph");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].bytes.data()) + 20, 4), "Alph");
    // "All" and the three seats of the first broker make four rows; the second broker would give
    // two.
    EXPECT_EQ(dialog->m_seatList.GetCount(), 4);
}

}  // namespace
