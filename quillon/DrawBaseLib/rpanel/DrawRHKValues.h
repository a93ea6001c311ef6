// The figures the server computes for a Hong Kong security beyond its
// quote: averages, monthly and 52-week extremes, volatility and valuation
// ratios, with a few figures derived from the quote. The short page has ten
// rows in two groups, the long page 21 rows in a stock and a warrant form.
#pragma once

#include "DrawRHKQuoteTable.h"

struct HKValuesRecord;

// The values request 0x0609 and the answer's acceptance of both pages.
class CDrawRHKValuesBase : public CDrawRHKQuoteTable {
public:
    explicit CDrawRHKValuesBase(const RECT& rect);

    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    virtual void FillValues(const HKValuesRecord& values, CKxView* view) = 0;

protected:
    void TakeOtherAnswer(const AnswerPacket& packet, CKxView* view) override;
    // With the layout's rows: (label, flags word, value colour item or 0).
    struct RowDef {
        const char* label;
        uint16_t flags;
        int valueColor;
    };
    int LayOut(CKxView* view, const std::vector<RowDef>& rows, uint16_t columnFormat, int groups);
};

class CDrawRHKStaticData : public CDrawRHKValuesBase {
public:
    // The page kind is kept and never read: both kinds behave alike.
    CDrawRHKStaticData(const RECT& rect, int32_t pageKind);

    int BuildLayout(CKxView* view);
    void FillValues(const HKValuesRecord& values, CKxView* view) override;

protected:
    void FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view) override;

private:
    int32_t m_pageKind;
};

enum HKValuesVariant : int32_t { kHKValuesWarrant = 0, kHKValuesStock = 1 };

class CDrawRHKValues : public CDrawRHKValuesBase {
public:
    explicit CDrawRHKValues(const RECT& rect);

    int BuildLayout(CKxView* view, int32_t variant);
    void FillValues(const HKValuesRecord& values, CKxView* view) override;
    // Scrolls by the first visible row.
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    // Each 120 units of wheel one row up or down.
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;

    int32_t Variant() const { return m_variant; }

protected:
    void FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view) override;

private:
    int32_t m_variant = kHKValuesStock;
};
