/*
 * Copies, compares and stores stock records, and maps market types to market keys, menu ids and
 * record lengths. Code and name fields are fixed-size and may lack a terminator, so they are
 * turned into text through RecordText or a bounded copy. A packet's market key sits in the upper
 * six bits of one header byte; SetPacketMarket writes it, and GetPacketMarketKey reads it or falls
 * back to the packet's stock code. Unknown types and keys yield a neutral value rather than an
 * error.
 */
#include "MarketRecords.h"

#include "TextTools.h"

#include <kxplat/Archive.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

struct MarketClassEntry {
    uint16_t marketClass;
    int key;
    int menuBaseId;
    int realTimeBody;  // bytes after the 32-byte common head; index types differ
};

constexpr MarketClassEntry kMarketClasses[] = {
    {MarketType::Securities, QuoteMarketKey, 26637, 112},
    {MarketType::HongKong, HongKongMarketKey, 26717, 108},
    {MarketType::Futures, FuturesMarketKey, 26576, 104},
    {MarketType::Foreign, ForeignMarketKey, 26837, 104},
    {MarketType::QuoteClass6, QuoteMarketKey, 26737, 92},
    {MarketType::QuoteClass7, QuoteMarketKey, 26787, 56},
    {MarketType::Forex, ForexMarketKey, 26937, 24},
};
constexpr int kIndexRealTimeBody = 80;

// Matches by class, so all types of one class share an entry; null when the class isn't listed.
const MarketClassEntry* FindMarketClass(uint16_t type)
{
    const uint16_t marketClass = MarketType::ClassOf(type);
    for (const auto& entry : kMarketClasses)
        if (entry.marketClass == marketClass)
            return &entry;
    return nullptr;
}

struct LoginKindEntry {
    int loginKind;
    int key;
};

constexpr LoginKindEntry kLoginKinds[] = {
    {0x0102, QuoteMarketKey}, {0x0108, FuturesMarketKey}, {0x010B, InfoMarketKey},
    {0x0109, ForexMarketKey}, {0x0107, HongKongMarketKey}, {0x010A, ForeignMarketKey},
};

struct PermissionBit {
    int key;
    uint8_t bit;
};

constexpr PermissionBit kPermissionBits[] = {
    {QuoteMarketKey, 0x01}, {FuturesMarketKey, 0x08}, {ForexMarketKey, 0x10},
    {HongKongMarketKey, 0x02}, {ForeignMarketKey, 0x04},
};

constexpr size_t kMarketKeyByte = 3;
// The two low bits of the byte are not part of the key and must survive a write.
constexpr uint8_t kMarketKeyBits = 0xFC;
constexpr size_t kFirstListCode = offsetof(RequestPacket, codes);

template <size_t N>
void CopyField(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, N);
}

// Loaded text cut to the field on a character boundary, the rest zeroed.
template <size_t N>
void LoadField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), kx::TruncatedLength(text, N));
}

template <size_t N>
void SerializeField(CArchive& ar, char (&field)[N])
{
    if (ar.IsStoring()) {
        ar << RecordText(field);
    } else {
        std::string text;
        ar >> text;
        LoadField(field, text);
    }
}

}  // namespace

std::string StockCode::GetCodeString() const
{
    return RecordText(code);
}

// The text lasts until the same thread's next call, so two results can't be used side by side.
const char* StockCode::GetCodeChars() const
{
    // One buffer per thread: the callers are on several threads.
    constexpr size_t kCodeChars = sizeof(StockCode::code);
    thread_local char codeTextBuffer[kCodeChars + 1];
    strncpy(codeTextBuffer, code, kCodeChars);
    codeTextBuffer[kCodeChars] = '\0';
    return codeTextBuffer;
}

bool StockCode::operator==(const StockCode& other) const
{
    // Compares all bytes of the struct, also those after a code's NUL, so codes must be
    // zero-padded to be equal.
    return std::memcmp(this, &other, sizeof(StockCode)) == 0;
}

StockCode StockCode::FromStock(const StockCodeInfo* stock)
{
    return stock ? stock->code : StockCode{};
}

// Gives -1, 0 or 1 by byte order, which suits sorting and searching but isn't the numeric order of
// market types.
int StockCode::CompareWith(const StockCodeInfo& stock) const
{
    const int result = std::memcmp(this, &stock.code, sizeof(StockCode));
    return (result > 0) - (result < 0);
}

int StockCode::CompareWith(const StockCodeInfo* stock) const
{
    // A null stock gives 0, the same as an equal one, so callers that care must test for null
    // first.
    return stock ? CompareWith(*stock) : 0;
}

std::string StockCodeInfo::GetName() const
{
    return TrimBlanks(RecordText(name));
}

void StockCodeInfo::CopyFrom(const StockCodeInfo* source)
{
    if (!source)
        return;
    code = source->code;
    CopyField(name, source->name);
    CopyField(pinyin, source->pinyin);
    prevClose = source->prevClose;
    extra = source->extra;
}

// Reading must follow the order of writing. The name is written trimmed, so outer blanks don't
// come back after loading.
void StockCodeInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << code.marketType << code.GetCodeString() << GetName() << RecordText(pinyin) << prevClose << extra;
    } else {
        uint16_t marketType = 0;  // packed fields do not bind to references
        std::string codeText, nameText, pinyinText;
        ar >> marketType >> codeText >> nameText >> pinyinText >> prevClose >> extra;
        code.marketType = marketType;
        LoadField(code.code, codeText);
        LoadField(name, nameText);
        LoadField(pinyin, pinyinText);
    }
}

void StockCodeInfo::ToImage(StockRecordImage& image) const
{
    image.unused = 0;
    image.code = code;
    CopyField(image.name, name);
    CopyField(image.pinyin, pinyin);
    image.prevClose = prevClose;
    image.extra = extra;
}

void StockCodeInfo::FromImage(const StockRecordImage& image)
{
    code = image.code;
    CopyField(name, image.name);
    CopyField(pinyin, image.pinyin);
    prevClose = image.prevClose;
    extra = image.extra;
}

std::string StockCodeInfoEx::GetName() const
{
    // Unlike the base class, returns the long name without trimming blanks.
    return RecordText(longName);
}

void StockCodeInfoEx::CopyFrom(const StockCodeInfo* source)
{
    StockCodeInfo::CopyFrom(source);
    // A source without a long name leaves the present longName unchanged.
    if (const auto* ex = dynamic_cast<const StockCodeInfoEx*>(source))
        CopyField(longName, ex->longName);
}

void StockCodeInfoEx::Serialize(CArchive& ar)
{
    // The base part comes first in the archive, in both directions.
    StockCodeInfo::Serialize(ar);
    SerializeField(ar, longName);
}

void StockCodeInfoEx::ToImage(StockRecordImageEx& image) const
{
    StockCodeInfo::ToImage(image);
    CopyField(image.longName, longName);
}

void StockCodeInfoEx::FromImage(const StockRecordImageEx& image)
{
    StockCodeInfo::FromImage(image);
    CopyField(longName, image.longName);
}

MarketInfo::MarketInfo() : MarketInfoFixed{} {}

bool IsIndexMarketType(uint16_t type)
{
    const uint16_t nibble = type & 0xF;
    // 0x1100 and 0x110E qualify; 0x1101 fails on its last digit, and 0x1000 on its zero second
    // digit.
    return type >= 0x1000 && type <= 0x1FFF && (type & 0x0F00) != 0 && (nibble == 0 || nibble == 0xE);
}

bool IsMarketClass(uint16_t a, uint16_t b)
{
    // Compares the top hex digit: 0x1100 and 0x1201 match. The sign extension is the same on both
    // sides, so it doesn't affect the result.
    return (static_cast<int16_t>(a) >> 12) == (static_cast<int16_t>(b) >> 12);
}

int GetMarketKeyOfCode(const StockCode* code)
{
    const MarketClassEntry* entry = code ? FindMarketClass(code->marketType) : nullptr;
    return entry ? entry->key : NoMarketKey;
}

int GetMarketMenuBaseId(uint16_t marketType)
{
    const MarketClassEntry* entry = FindMarketClass(marketType);
    return entry ? entry->menuBaseId : -1;
}

int GetMarketKeyOfLoginKind(int loginKind)
{
    for (const auto& entry : kLoginKinds)
        if (entry.loginKind == loginKind)
            return entry.key;
    // A key of 0 written by SetPacketMarket reads as unset, and GetPacketMarketKey then goes by
    // the stock code.
    return 0;
}

int GetPacketMarketKey(const void* packet, size_t length)
{
    if (!packet || length < sizeof(PacketHeader))
        return NoMarketKey;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    // The key is signed: 0x0B gives 2, and 0xFC gives -1.
    if (bytes[kMarketKeyByte] & kMarketKeyBits)
        return static_cast<int8_t>(bytes[kMarketKeyByte]) >> 2;

    PacketHeader header;
    std::memcpy(&header, bytes, sizeof header);
    // Combined packets are not searched for a code, and the length test covers the read of the
    // first list code below.
    if (header.type == CombinedPacketType || length < sizeof(RequestPacket))
        return NoMarketKey;
    if (header.code.marketType != 0)
        return GetMarketKeyOfCode(&header.code);
    StockCode first;
    std::memcpy(&first, bytes + kFirstListCode, sizeof first);
    return GetMarketKeyOfCode(&first);
}

void SetPacketMarket(void* packet, size_t length, int loginKind)
{
    if (!packet || length < sizeof(RequestPacket))
        return;
    auto* bytes = static_cast<uint8_t*>(packet);
    const int key = GetMarketKeyOfLoginKind(loginKind);
    // With key 3, a byte of 0x02 becomes 0x0E, which reads back as 3.
    bytes[kMarketKeyByte] = static_cast<uint8_t>((bytes[kMarketKeyByte] & 0x03) | (key << 2));
}

int MarketKeyEnabled(int key, uint8_t flags)
{
    for (const auto& entry : kPermissionBits)
        if (entry.key == key)
            return flags & entry.bit;
    return 0;
}

int GetRealTimeDataLength(const StockCode* code, int base)
{
    const MarketClassEntry* entry = code ? FindMarketClass(code->marketType) : nullptr;
    if (!entry)
        return 0;
    const bool index = MarketType::IsIndexType(code->marketType);
    // With a base of 32, a Hong Kong stock gives 140 and an index 112, whatever the index's class.
    // A null code or unlisted class gives 0 without the base.
    return base + (index ? kIndexRealTimeBody : entry->realTimeBody);
}

std::string GetCodeText(const StockCodeInfo& stock)
{
    return stock.code.GetCodeString();
}

std::string GetPinyinText(const StockCodeInfo& stock)
{
    return RecordText(stock.pinyin);
}
