// The one-line title strip of the right panel: the security's code and
// name, the status code of a Shanghai/Shenzhen security as a link whose
// tip explains each character, and the four cost-distribution buttons.
#pragma once

#include "DrawRTable.h"

#include <string>

// The tip of a status code: one "[c] explanation\r\n" line per position
// that carries information, the explanations read from the settings file.
std::string BuildStatusTipText(const char status[4], const std::string& iniPath);

class CDrawRStockTitle : public CDrawRTable {
public:
    // The table kind of the cost distribution, under whose strip the buttons lie.
    static constexpr UINT kCostDistributionKind = 40008;

    explicit CDrawRStockTitle(const RECT& rect);

    int InitLayout(CKxView* view);
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    // flags: the lower cut's current table kind.
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;

    const CRect& StatusRect() const { return m_statusRect; }
    uint32_t Status() const { return m_status; }

private:
    // The four characters with "." as a blank; empty when all are blank.
    std::string StatusText() const;

    CRect m_statusRect;
    uint32_t m_status = 0;  // four characters, the first in the low byte
};
