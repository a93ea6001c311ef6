// What every right-hand table shares: the process-wide values of the
// panels, the display-setting colours and fonts they point at, a device
// context for measuring outside painting, and a bounds-checked view of an
// answer packet.
#pragma once

#include <MarketRecords.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class CDC;
class CFont;
class CKxView;
class FontItem;
struct CommNotify;

// The main data window: when present, requests are forwarded through it and
// the cursor table hands its values to it. 0 when absent.
HWND GetMainDataWindow();
void SetMainDataWindow(HWND window);
// Non-zero while the Hong Kong login answer reports delayed quotes; set by
// the page frame's login handling.
int32_t GetHKDelayValue();
void SetHKDelayValue(int32_t value);
// The reference price of the last accepted history-day answer.
int32_t GetHistoryReferencePrice();
void SetHistoryReferencePrice(int32_t price);
// The reference price of the last precious-metals quote; -1 until one came.
int32_t GetMetalsReferencePrice();
void SetMetalsReferencePrice(int32_t price);

// Colour items and font items of the display settings, read at paint time.
const COLORREF* SettingColor(int id);
FontItem* SettingFont(int id);
CFont* FontOf(const FontItem* item);

// A device context of the view's window (the screen without one) with the
// font selected; everything is put back on destruction.
class TableDC {
public:
    TableDC(CKxView* view, const FontItem* font);
    ~TableDC();
    TableDC(const TableDC&) = delete;
    TableDC& operator=(const TableDC&) = delete;
    CDC* operator->() const { return m_dc.get(); }
    CDC* Get() const { return m_dc.get(); }

private:
    std::unique_ptr<CDC> m_dc;
    CFont* m_oldFont = nullptr;
};

// The bytes of one answer; every read is checked against its length.
class AnswerPacket {
public:
    AnswerPacket(const void* bytes, int length)
        : m_bytes(static_cast<const uint8_t*>(bytes)), m_length(bytes && length > 0 ? size_t(length) : 0) {}

    bool Fits(size_t offset, size_t size) const { return offset <= m_length && size <= m_length - offset; }
    template <class T>
    bool Read(size_t offset, T& out) const
    {
        if (!Fits(offset, sizeof(T)))
            return false;
        out = kx::ReadAt<T>(m_bytes, offset);
        return true;
    }
    uint16_t Type() const { return m_length >= 2 ? kx::ReadAt<uint16_t>(m_bytes, 0) : 0; }
    const uint8_t* Bytes() const { return m_bytes; }
    int Length() const { return int(m_length); }
    bool Empty() const { return m_length == 0; }

private:
    const uint8_t* m_bytes;
    size_t m_length;
};

// The packet of a complete notification (event 4 with data), else an empty one.
AnswerPacket CompleteAnswer(const CommNotify* notify);

// One quote entry of a code-list answer: its code, the entry's offset and
// the length of the body after the 32-byte head.
struct QuoteEntry {
    StockCode code;
    size_t offset;
    size_t bodyLength;
};
// Walks the entries of a code-list answer (0x0201: 16-bit count at 16;
// pushes 0x0A01: 32-bit count at 16; entries from 20); visit returns false
// to stop. False when the count runs past the bytes: the caller then takes
// nothing from the answer.
enum class EntryCount { k16Bit, k32Bit };
bool WalkQuoteEntries(const AnswerPacket& packet, const std::function<bool(const QuoteEntry&)>& visit,
                      EntryCount width = EntryCount::k16Bit);

// The day that the minute-trend region of the view's split page shows;
// false when the split page has no such region as its main object.
bool GetSplitTrendDay(CKxView* view, int32_t& day);
// Whether the split page's trend region shows another day than the answer's.
bool IsOtherHistoryDay(CKxView* view, uint32_t day);
