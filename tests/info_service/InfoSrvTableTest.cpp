// The information server's text protocol: request texts, the record and the
// 0x0C0A packet around them, and answer tables read from answer texts.
#include <InfoServiceRequest.h>
#include <InfoServiceSend.h>
#include <InfoSrvTable.h>
#include <InfoSrvTables.h>

#include <kxplat/ByteAccess.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <memory>

namespace {

// An answer record: the 19-byte head and the text.
std::vector<uint8_t> AnswerRecord(int16_t function, int32_t returnCode, const std::string& text)
{
    // The request builder returns nothing for an empty text, so one placeholder byte gets the head
    // built and the resize cuts it off again. The text length at offset 11 has to be written
    // afterwards, or an empty answer would state 1.
    std::vector<uint8_t> record = MakeInfoServiceRequest(text.empty() ? std::string(1, 'x') : text, function, 7);
    record.resize(kServiceRecordHead + text.size());
    kx::WriteAt(record.data(), 11, int32_t(text.size()));
    kx::WriteAt(record.data(), 15, returnCode);
    return record;
}

std::string Items(std::initializer_list<const char*> items, bool trailing = true)
{
    std::string text;
    for (const char* item : items)
        text += std::string(item) + "\x01";
    if (!trailing && !text.empty())
        text.pop_back();
    return text;
}

}  // namespace

TEST(InfoServiceRequest, ReservationKindRecordAndPacket)
{
    CReservationKindTable table;
    const std::string text = table.FormatRequest(0);
    // The text is column count, row count, names, then values, each ended by \x01: 2 + 2 + 17 + 2
    // = 23 bytes. The literals are split because a hex escape swallows the hex digits after it:
    // \x01 directly before 1, c or e would become another character.
    EXPECT_EQ(text, std::string("1\x01" "1\x01l_reservation_no\x01" "0\x01", 23));
    EXPECT_EQ(table.MakeDefaultRequest(), text);

    const std::vector<uint8_t> record = MakeInfoServiceRequest(text, table.GetFuncNo(), 0x1234);
    // The head takes 19 bytes and the text 23. The fields at 11 and 15 aren't aligned for 32 bits,
    // so they're read with ReadAt and not through a cast pointer.
    ASSERT_EQ(record.size(), 42u);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(kx::ReadAt<uint16_t>(record.data(), 2), 1);
    EXPECT_EQ(kx::ReadAt<int16_t>(record.data(), 4), 20105);
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 6), 0x1234);
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 11), 23);
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 15), 0);
    EXPECT_EQ(std::memcmp(record.data() + 19, text.data(), 23), 0);

    const std::vector<uint8_t> packet = MakeUserCenterRequest(record, 0x1234);
    // 24 bytes go before the record: 24 + 42 = 66. Offset 16 states the whole packet's size and
    // offset 20 that of the record alone.
    ASSERT_EQ(packet.size(), 66u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 0), 0x0C0A);
    EXPECT_EQ(kx::ReadAt<uint32_t>(packet.data(), 4), 0x1234u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 16), 66);
    EXPECT_EQ(kx::ReadAt<int32_t>(packet.data(), 20), 42);
    EXPECT_TRUE(MakeInfoServiceRequest("", 20105, 1).empty());
}

TEST(InfoServiceRequest, TextValuesStayOneItem)
{
    CUserInfoTable table;
    // A comma or \x01 left in a value could split it in two and shift the items after it, so both
    // become a full-width comma.
    EXPECT_EQ(table.FormatRequest("a,b"), "1\x01" "1\x01vc_user_no\x01" "a，b\x01");
    EXPECT_EQ(table.FormatRequest("a\x01" "b"), "1\x01" "1\x01vc_user_no\x01" "a，b\x01");
    // A trail byte that equals "," inside a double-byte character is no separator.
    const std::string wide = "\x81,";
    EXPECT_EQ(RequestTextValue(wide), wide);
}

TEST(InfoServiceRequest, FormatsOfTypedValues)
{
    EXPECT_EQ(CIndexRankTable().FormatRequest(10000, "u1", -1.0f),
              "3\x01" "1\x01l_depart_no\x01vc_user_no\x01" "en_index\x01" "10000\x01u1\x01-1.000000\x01");
    // The character '3' goes out as its code, 51, and the empty audit number as an empty item, so
    // the five values still line up with the five names.
    EXPECT_EQ(COperatorRightTable().FormatRequest('3', "op", 5, "", 0),
              "5\x01" "1\x01" "c_func_type\x01vc_operator_no\x01l_service_no\x01vc_audit_no\x01vc_audit_depart\x01"
              "51\x01op\x01" "5\x01\x01" "0\x01");
    EXPECT_EQ(CRankTable().MakeDefaultRequest(),
              "6\x01" "1\x01l_depart_no\x01l_rank_no\x01" "c_index_type\x01l_rank_type\x01vc_audit_no\x01"
              "vc_audit_depart\x01" "10000\x01" "0\x01" "0\x01" "3\x01\x01" "0\x01");
}

TEST(InfoServiceRequest, ActionRecord)
{
    const std::vector<uint8_t> packet = PackActionRecord("Action=getrankinfo\r\n", 0x42);
    // Another record kind behind the same 24-byte packet head: 2 bytes of type, 4 of length and 20
    // of text make 26, and 24 + 26 = 50.
    ASSERT_EQ(packet.size(), 50u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 0), 0x0C0A);
    EXPECT_EQ(kx::ReadAt<uint32_t>(packet.data(), 4), 0x42u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 16), 50);
    EXPECT_EQ(kx::ReadAt<int32_t>(packet.data(), 20), 26);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 24), 0x07B6);
    EXPECT_EQ(kx::ReadAt<int32_t>(packet.data(), 26), 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.data()) + 30, 20), "Action=getrankinfo\r\n");
}

TEST(InfoServiceAnswer, SplittingTexts)
{
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"a\x01" "b\x01", {"a", "b"}},
        {"a\x01" "b", {"a", "b"}},
        {"a\x01\x01" "b", {"a", "", "b"}},
        {"\x01", {""}},
    };
    for (const Case& each : cases) {
        // The old item must be gone after a split. A separator at the end adds no empty item,
        // while two in a row keep an empty one between them.
        std::vector<std::string> items{"old"};
        EXPECT_EQ(SplitAnswerText(each.text, items, "\x01"), int(each.items.size())) << each.text;
        EXPECT_EQ(items, each.items);
    }
    std::vector<std::string> untouched{"old"};
    // With an empty text the vector keeps its old items, so a caller has to look at the returned 0
    // before reading it.
    EXPECT_EQ(SplitAnswerText("", untouched, "\x01"), 0);
    EXPECT_EQ(untouched, std::vector<std::string>{"old"});
}

TEST(InfoServiceAnswer, TablesOfEveryShape)
{
    CReservationKindTable table;
    const std::string two = Items({"3", "2", "l_reservation_no", "vc_reservation_name", "vc_comments", "1", "早间",
                                   "说明一", "2", "午间", "说明二"});
    for (const bool trailing : {true, false}) {
        const std::string text = trailing ? two : two.substr(0, two.size() - 1);
        ASSERT_EQ(table.ParseAnswer(AnswerRecord(20105, 0, text).data(), int32_t(19 + text.size())), 1);
        EXPECT_EQ(table.GetRowCount(), 2);
        EXPECT_EQ(table.GetColCount(), 3);
        // Values follow row by row: row 1, column 1 is value 1 * 3 + 1 = 4, counted from 0.
        EXPECT_EQ(table.GetValue(1, 1), "午间");
    }
    // Reordered, re-cased and one extra column: values in the answer's order.
    const std::string reordered =
        Items({"4", "1", "VC_COMMENTS", "extra", "l_reservation_no", "Vc_Reservation_Name", "说明", "x", "9", "晚间"});
    // Names are matched without regard to case or order and the extra column is kept, so a column
    // index depends on the answer: the reservation name moves from column 1 to 3.
    ASSERT_EQ(table.ParseAnswer(AnswerRecord(20105, 0, reordered).data(), int32_t(19 + reordered.size())), 1);
    EXPECT_EQ(table.GetValue(0, 0), "说明");
    EXPECT_EQ(table.GetValue(0, 3), "晚间");
    std::vector<std::string> column;
    EXPECT_EQ(table.GetColumn(2, column), 1);
    EXPECT_EQ(column, std::vector<std::string>{"9"});
    EXPECT_EQ(table.GetColumn(4, column), -1);
    // The same table held two rows before, so the empty text at row 1 also shows that parsing
    // dropped the old ones.
    for (const auto& [row, col] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 4}})
        EXPECT_EQ(table.GetValue(row, col), "");

    // No rows: taken, yet not valid.
    const std::string empty = Items({"3", "0", "l_reservation_no", "vc_reservation_name", "vc_comments"});
    EXPECT_EQ(table.ParseAnswer(AnswerRecord(20105, 0, empty).data(), int32_t(19 + empty.size())), 1);
    EXPECT_FALSE(table.IsValid());
    // The 1 from ParseAnswer says that the structure was accepted, not that there is data. Without
    // rows the count is -1, not 0.
    EXPECT_EQ(table.GetRowCount(), -1);
}

std::unique_ptr<CInfoSrvTable> TableOf(int16_t function)
{
    switch (function) {
    case 20054: return std::make_unique<CUserServiceTable>();
    case 20100: return std::make_unique<CReservationTable>();
    default: return std::make_unique<CReservationKindTable>();
    }
}

TEST(InfoServiceAnswer, RefusedAnswers)
{
    struct Case {
        const char* what;
        int16_t table;
        int16_t function;  // of the answer record
        int32_t returnCode;
        std::string text;
        int result;
        int32_t errorNo;
        std::string errorText;
    };
    // Error number and text come from the answer where it has them: -7 in the error table replaces
    // return code 5, while a single item becomes the text for code 3. With the items 3 and -1 the
    // expected count 2 + 3 + 3 * -1 is 2, which equals the items present, so a count test alone
    // would pass although the three names are absent.
    const Case cases[] = {
        {"missing column", 20105, 20105, 0, Items({"2", "1", "l_reservation_no", "vc_comments", "1", "x"}), 0, 0,
         "返回表结构,和内部存储表格不匹配"},
        {"two columns, no rows", 20100, 20100, 0, Items({"2", "0", "error_no", "error_info"}), 1, 0, ""},
        {"error table", 20100, 20100, 5, Items({"2", "1", "error_no", "error_info", "-7", "已有预约"}), 0, -7,
         "已有预约"},
        {"one item", 20100, 20100, 3, Items({"服务器忙"}), 0, 3, "服务器忙"},
        {"empty text", 20054, 20054, 0, "", 0, 0, "20054 待解析的数据不完整!!"},
        {"short error answer", 20100, 20100, 5, Items({"2", "1", "error_no"}), 0, 5, "20100 待解析的数据不完整!!"},
        {"count mismatch", 20105, 20105, 0, Items({"3", "1", "l_reservation_no", "vc_reservation_name"}), 0, 0,
         "数据分解完成,传回数据个数和行列不匹配"},
        {"names promised by a negative row count", 20105, 20105, 0, Items({"3", "-1"}), 0, 0,
         "数据分解完成,传回数据个数和行列不匹配"},
        {"another function", 20105, 20054, 0, Items({"1", "0", "x"}), 0, 0, "无效,或者功能号错误!!"},
    };
    for (const Case& each : cases) {
        const std::unique_ptr<CInfoSrvTable> table = TableOf(each.table);
        const std::vector<uint8_t> record = AnswerRecord(each.function, each.returnCode, each.text);
        EXPECT_EQ(table->ParseAnswer(record.data(), int32_t(record.size())), each.result) << each.what;
        // This holds for the accepted case as well, since it has no rows.
        EXPECT_FALSE(table->IsValid()) << each.what;
        EXPECT_EQ(table->GetErrorNo(), each.errorNo) << each.what;
        EXPECT_EQ(table->GetErrorText(), each.errorText) << each.what;
    }
    // A stated text length beyond the bytes there is never read.
    std::vector<uint8_t> record = AnswerRecord(20105, 0, Items({"1", "0"}));
    kx::WriteAt(record.data(), 11, int32_t(1000));
    EXPECT_EQ(CReservationKindTable().ParseAnswer(record.data(), int32_t(record.size())), 0);
}

TEST(InfoServiceAnswer, PayloadWithPrefixAndHead)
{
    const std::vector<uint8_t> record = AnswerRecord(20111, 0, Items({"1", "0", "vc_answer"}));
    std::vector<uint8_t> head(16, 0);
    // The 16-byte head carries the record length in network order, whereas the prefix below has
    // its length written without htonl.
    kx::WriteAt(head.data(), 4, htonl(uint32_t(record.size())));
    std::vector<uint8_t> payload = head;
    payload.insert(payload.end(), record.begin(), record.end());

    InfoServiceAnswerRecord answer;
    ASSERT_TRUE(ReadInfoServiceAnswer(payload.data(), int32_t(payload.size()), answer));
    EXPECT_EQ(answer.function, 20111);
    EXPECT_EQ(answer.length, int32_t(record.size()));
    EXPECT_EQ(answer.text, Items({"1", "0", "vc_answer"}));

    std::vector<uint8_t> prefixed = {'2', '0', '0', '3', 0, 0, 0, 0};
    kx::WriteAt(prefixed.data(), 4, int32_t(payload.size()));
    prefixed.insert(prefixed.end(), payload.begin(), payload.end());
    // The prefix states what follows it: 16 bytes of head and 19 + 14 of record make 49, which
    // matches 57 - 8. With one byte less it doesn't, and below 8 bytes there is no full prefix to
    // compare, so no mismatch is reported.
    EXPECT_FALSE(HasMismatchedAnswerLength(prefixed.data(), int32_t(prefixed.size())));
    ASSERT_TRUE(ReadInfoServiceAnswer(prefixed.data(), int32_t(prefixed.size()), answer));
    EXPECT_EQ(answer.function, 20111);
    EXPECT_TRUE(HasMismatchedAnswerLength(prefixed.data(), int32_t(prefixed.size()) - 1));
    EXPECT_FALSE(HasMismatchedAnswerLength(prefixed.data(), 7));

    // A head that states more than the payload holds is refused.
    kx::WriteAt(payload.data(), 4, htonl(uint32_t(record.size() + 1)));
    EXPECT_FALSE(ReadInfoServiceAnswer(payload.data(), int32_t(payload.size()), answer));
}
