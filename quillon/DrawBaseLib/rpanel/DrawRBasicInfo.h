// The basic-information tables: the empty creatable table chart views make
// as their page's main object, and the two-group table of an index (latest
// price, change, volume, amount, bid ratio, rising and falling counts and
// the day's prices).
#pragma once

#include "DrawRTable.h"

struct IndexQuoteBody;

class CDrawRBasicInfo : public CDrawRTable {
    DECLARE_SERIAL(CDrawRBasicInfo)
public:
    CDrawRBasicInfo();
    // Sets the view and registers with it; nothing for a null view.
    int Attach(CKxView* view, BOOL registerSelf) override;
};

class CDrawRIndexBasicInfo : public CDrawRTable {
public:
    explicit CDrawRIndexBasicInfo(const RECT& rect);

    int BuildLayout(CKxView* view);
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    // Writes the quote into the cells; reference below 1 means the previous
    // close. Nothing without a data manager.
    void Fill(const IndexQuoteBody& quote, int32_t reference, CKxView* view);
};
