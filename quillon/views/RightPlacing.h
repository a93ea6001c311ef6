// The placing panel ("配") of the right-side panel: one column listing the
// ex-rights events of the panel's security, one row each.
#pragma once

#include <DefRightBase.h>
#include <GridRightBase.h>

#include <string>

struct ExRightRecord;

class CGridRightPlacing : public CGridRightBase {
    DECLARE_DYNCREATE(CGridRightPlacing)
public:
    CGridRightPlacing();
    void SetupColumns(const std::string& setName) override;
    // The corner cell shows no text.
    BOOL DrawCellIcon(CDC* dc, int row, int col, const RECT& rect, const GridCellItem& item,
                      ReportColumn* desc) override;
};

class CDefRightPlacing : public CDefRightBase {
    DECLARE_DYNCREATE(CDefRightPlacing)
public:
    CKxGridTable* CreateGrid() override;
    // The grid is rebuilt from the security's ex-rights list on every call.
    CKxGridTable* GetGrid(StockCodeInfo* stock) override;
};

// "05/06/30 10送3 10派1.5元": the date, then each non-zero part per ten
// shares (the rights price and dividend in yuan).
std::string FormatPlacingEvent(const ExRightRecord& record);
