// The quote of one security in large type, the only chart object of the
// small floating quote view: code and name, a price pair, the day's change
// and two lines of labelled prices. It keeps the latest quote body itself
// and paints everything without cells.
#pragma once

#include "DrawRTable.h"

#include <array>
#include <cstdint>
#include <memory>

class CFont;

class CDrawRBigQuote : public CDrawRTable {
public:
    static constexpr size_t kQuoteBufferSize = 145;
    static constexpr size_t kBodyOffset = 32;
    static constexpr size_t kTitleNameBytes = 16;

    explicit CDrawRBigQuote(const RECT& rect);
    ~CDrawRBigQuote() override;

    // The plain drawable move: no table fitting.
    int MoveTo(const RECT* rect, CKxView* view) override;
    // Keeps the records and redraws; touches no cell texts.
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    // The 28-byte 0x0201 request of the security, none without one.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    void Draw(CChartDC* dc, const RECT* clip) override;

    // A 32-bit value of the quote body at the offset.
    int32_t BodyValue(size_t offset) const;
    // The texts as painted: title, change line and its colour.
    std::string TitleText() const;
    std::string ChangeLineText(COLORREF* color) const;

private:
    // The value as FormatLongValue writes it, without its marker.
    std::string ValueText(int32_t value, int32_t reference) const;
    void TakeBody(const uint8_t* body, size_t length);
    void DrawPairLine(CDC* dc, int y, const RECT& area, int letterWidth, const char* label1, int32_t value1,
                      const char* label2, int32_t value2) const;

    std::unique_ptr<CFont> m_titleFont;
    std::unique_ptr<CFont> m_priceFont;
    std::unique_ptr<CFont> m_secondPriceFont;
    std::unique_ptr<CFont> m_changeFont;
    std::unique_ptr<CFont> m_labelFont;
    std::unique_ptr<CFont> m_valueFont;
    std::unique_ptr<std::array<uint8_t, kQuoteBufferSize>> m_quoteBuffer;
};
