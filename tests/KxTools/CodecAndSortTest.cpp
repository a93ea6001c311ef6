/*
 * Checks the letter codec, the MD5 digest and the generic record sort and search. The codec tests
 * turn bytes into letter pairs in two forms and expect one decoder to read both. The sort tests
 * build rows from a list of keys, describe them by base address, record size, key offset, key type
 * and inclusive range, and then sort or search in place through that description. The description
 * only borrows the rows, so the vector must outlive it and must not reallocate meanwhile.
 */
#include "LetterCodec.h"
#include "MD5.h"
#include "RecordSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LetterCodec, BothFormsDecodeToTheSameBytes)
{
    struct Case {
        uint8_t byte;
        const char* unsignedForm;
        const char* signedForm;
    } cases[] = {
        {0x00, "AA", "AA"}, {0x41, "BE", "BE"}, {0x7F, "PH", "PH"},
        {0x80, "AI", "A9"}, {0xFE, "OP", "?A"}, {0xFF, "PP", "@A"},
    };
    // The low four bits come first, counted from 'A': 0x41 gives 1 and 4, hence "BE". The signed
    // form divides the byte as a signed number, so the letters can fall below 'A': 0x80 is -128,
    // with remainder 0 and quotient -8, giving 'A' and '9'; 0xFE is -2, giving '?' and 'A'.
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeUnsignedLetterText(&c.byte, 1), c.unsignedForm);
        EXPECT_EQ(EncodeLetterText(&c.byte, 1), c.signedForm);
        for (const char* text : {c.unsignedForm, c.signedForm}) {
            // The decoder writes a zero after the last byte, so a buffer needs one byte more than
            // the decoded length. The 0xAA filler proves that the zero was written.
            uint8_t out[2] = {0xAA, 0xAA};
            EXPECT_EQ(DecodeLetterText(text, out), 1u);
            EXPECT_EQ(out[0], c.byte) << text;
            EXPECT_EQ(out[1], 0);
        }
    }
}

TEST(LetterCodec, EveryByteRoundTripsAndDecodingStops)
{
    // The text contains a zero byte at the start, so the encoders are given its length explicitly.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::vector<uint8_t> out(all.size() + 1);
    for (const std::string& text : {EncodeLetterText(all.data(), all.size()), EncodeUnsignedLetterText(all.data(), all.size())}) {
        ASSERT_EQ(DecodeLetterText(text, out.data()), 256u);
        EXPECT_EQ(std::memcmp(out.data(), all.data(), 256), 0);
    }
    // The marker is four times "?A", the signed form of 0xFE. The payload "BE?A" follows, so a
    // payload byte of 0xFE looks the same as a marker byte.
    EXPECT_EQ(EncodeMarkedText("\x41\xFE", 2), "?A?A?A?ABE?A");

    uint8_t small[3];
    // The capacity does not include the terminating zero: a capacity of 2 needs the three bytes of
    // small.
    EXPECT_EQ(DecodeProfileText("BEBEBE", 6, small, 2), 2u);  // capacity
    EXPECT_EQ(small[2], 0);
    EXPECT_EQ(DecodeProfileText("BE\0EBE", 6, small, 2), 1u);  // NUL first letter
}

TEST(MD5, MatchesPublishedVectors)
{
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(MD5HexDigest(c.text), c.digest) << c.text;
}

TEST(MD5, ThreadsKeepTheirOwnResult)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // Each thread writes only its own element of failures, so no lock is needed. Neighbouring
        // threads hash different texts, and a result buffer shared between them would show up as a
        // mismatch.
        threads.emplace_back([t, &failures] {
            const char* text = t % 2 ? "abc" : "a";
            const char* expected = t % 2 ? "900150983cd24fb0d6963f7d28e17f72" : "0cc175b9c0f1b6a831c399e269772661";
            for (int i = 0; i < 2000; ++i)
                failures[t] += std::strcmp(MD5HexDigest(text), expected) != 0;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(RecordSort, CompareSortKeyByType)
{
    const uint16_t low = 0x0001, high = 0xFFFF;
    const float nan = std::nanf("");
    const float one = 1.0f;
    // A positive key type is the key length in bytes. The comparison stops where the left key's
    // text ends, after "ABC", so the extra D does not count.
    EXPECT_EQ(CompareSortKey("ABC\0\0\0", "ABCD\0\0", 6), 0);
    EXPECT_EQ(CompareSortKey("ABC\0\0\0", "ABD\0\0\0", 6), -1);
    EXPECT_EQ(CompareSortKey("\0BC", "\0BD", 3), -1);  // an empty key compares all bytes
    EXPECT_EQ(CompareSortKey("\xB0", "A", 1), 1);      // bytes are unsigned
    // The same bits order differently by type: 0xFFFF is 65535 unsigned but -1 signed.
    EXPECT_EQ(CompareSortKey(&high, &low, SortKeyUInt16), 1);
    EXPECT_EQ(CompareSortKey(&high, &low, SortKeyInt16), -1);
    EXPECT_EQ(CompareSortKey(&nan, &one, SortKeyFloat), -1);
    // NaN gives -1 on either side, so swapping the arguments does not flip the result. A sort
    // cannot rely on such a comparison to stop its scans.
    EXPECT_EQ(CompareSortKey(&one, &nan, SortKeyFloat), -1);
    EXPECT_EQ(CompareSortKey(&one, &one, SortKeyFloat), 0);
    // Zero and an unknown negative type make all keys equal instead of failing.
    EXPECT_EQ(CompareSortKey(&high, &low, 0), 0);
    EXPECT_EQ(CompareSortKey(&high, &low, -9), 0);
}

struct Row {
    char tag[6];
    int32_t key;
    int16_t original;
};

RecordSortDesc Describe(std::vector<Row>& rows, int first, int last)
{
    RecordSortDesc desc;
    desc.base = rows.data();
    desc.recordSize = sizeof(Row);
    // Taken with offsetof because alignment may put padding between the six-byte tag and the key.
    desc.keyOffset = offsetof(Row, key);
    desc.keyType = SortKeyInt32;
    desc.first = first;
    desc.last = last;
    return desc;
}

std::vector<Row> Rows(const std::vector<int32_t>& keys)
{
    std::vector<Row> rows;
    for (size_t i = 0; i < keys.size(); ++i)
        rows.push_back({"row", keys[i], static_cast<int16_t>(i)});
    return rows;
}

std::vector<int32_t> Keys(const std::vector<Row>& rows)
{
    std::vector<int32_t> keys;
    for (const Row& row : rows)
        keys.push_back(row.key);
    return keys;
}

TEST(RecordSort, EveryInputOrderEndsSorted)
{
    // The fixed seed repeats the same input on every run. Only 500 different values for 3000 keys
    // guarantee many duplicates.
    std::mt19937 random(7);
    std::vector<int32_t> shuffled(3000);
    for (auto& key : shuffled)
        key = static_cast<int32_t>(random() % 500) - 250;
    std::vector<int32_t> ascending = shuffled;
    std::sort(ascending.begin(), ascending.end());
    std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());

    for (const auto& input : {shuffled, ascending, descending, std::vector<int32_t>(100, 5)}) {
        std::vector<int32_t> expected = input;
        std::sort(expected.begin(), expected.end());
        auto rows = Rows(input);
        auto desc = Describe(rows, 0, static_cast<int>(rows.size()) - 1);
        SortRecordsAscending(&desc);
        EXPECT_EQ(Keys(rows), expected);
        // Starts from the ascending result, so each input also covers sorting a fully reversed
        // range.
        SortRecordsDescending(&desc);
        EXPECT_EQ(Keys(rows), std::vector<int32_t>(expected.rbegin(), expected.rend()));
    }
}

TEST(RecordSort, OnlyTheGivenRangeIsTouched)
{
    auto rows = Rows({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2});
    // Both ends are inclusive: indexes 2 to 9 hold 7 down to 0 and get sorted, while two rows on
    // each side keep their places.
    auto desc = Describe(rows, 2, 9);
    SortRecordsAscending(&desc);
    EXPECT_EQ(Keys(rows), (std::vector<int32_t>{9, 8, 0, 1, 2, 3, 4, 5, 6, 7, -1, -2}));

    auto pair = Rows({2, 1});
    desc = Describe(pair, 0, 1);
    SortRecordsAscending(&desc);
    EXPECT_EQ(Keys(pair), (std::vector<int32_t>{1, 2}));
    desc = Describe(pair, 1, 1);
    SortRecordsDescending(&desc);
    EXPECT_EQ(Keys(pair), (std::vector<int32_t>{1, 2}));
    SortRecordsAscending(nullptr);
}

TEST(RecordSort, NaNKeysNeverRunOutsideTheRange)
{
    std::vector<float> keys(200);
    // Every third key from index 0 to 198 is NaN, which makes 67.
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = i % 3 ? static_cast<float>(200 - i) : std::nanf("");
    RecordSortDesc desc;
    desc.base = keys.data();
    desc.recordSize = sizeof(float);
    desc.keyType = SortKeyFloat;
    desc.first = 0;
    desc.last = static_cast<int32_t>(keys.size()) - 1;
    SortRecordsAscending(&desc);
    SortRecordsDescending(&desc);
    // No order is defined among NaN keys, so the test counts them instead: a record lost or
    // written twice could change the number.
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](float k) { return std::isnan(k); }), 67);
}

TEST(RecordSort, BinarySearchBothOrders)
{
    auto rows = Rows({1, 3, 5, 7, 9, 11});
    auto desc = Describe(rows, 0, 5);
    // The last argument states the order of the rows, 1 for ascending and 0 for descending. It has
    // to match the actual order, because the search discards half of the range at each step.
    for (int32_t key : {1, 7, 11})
        EXPECT_EQ(rows[BinarySearchRecords(&desc, &key, 1)].key, key);
    const int32_t missing = 4;
    EXPECT_EQ(BinarySearchRecords(&desc, &missing, 1), -1);

    SortRecordsDescending(&desc);
    for (int32_t key : {1, 7, 11})
        EXPECT_EQ(rows[BinarySearchRecords(&desc, &key, 0)].key, key);
    EXPECT_EQ(BinarySearchRecords(&desc, &missing, 0), -1);
    EXPECT_EQ(BinarySearchRecords(&desc, nullptr, 0), -1);
    // An end before the start is an empty range, and the search reports not found.
    desc.last = -1;
    EXPECT_EQ(BinarySearchRecords(&desc, &missing, 0), -1);
}

}  // namespace
