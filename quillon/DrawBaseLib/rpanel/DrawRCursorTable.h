// The narrow table a chart region shows beside its chart with the values at
// the cursor: two rows per item, the title above its value. With a main
// data window the values go to that window instead of the screen.
#pragma once

#include "DrawRTable.h"

#include <CutBase.h>

#include <string>
#include <vector>

class CDrawRCursorTable : public CDrawRTable, public ICursorValueTable {
public:
    explicit CDrawRCursorTable(const RECT& rect);
    ~CDrawRCursorTable() override;

    int SetupLayout(CKxView* view, int32_t kindBits);
    // The values in item order; the table widens to the widest, or hands
    // the items to the main data window. dc may be null.
    void ShowValues(const std::vector<std::string>& values, CKxView* view, CDC* dc) override;

    void Draw(CChartDC* dc, const RECT* clip) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;

    const std::vector<std::string>& RowNames() const { return m_rowNames; }
    int32_t LayoutFlags() const { return m_layoutFlags; }

private:
    int32_t m_layoutFlags = 1;
    std::vector<std::string> m_spareTexts;
    std::vector<std::string> m_rowNames;
};

// The cursor table of a chart region, laid out for its kind bits in the
// current chart view; for SetCursorTableFactory.
CKxDrawObj* MakeCursorTable(int kindBits);
// The right panels' part of the client's start-up: regions make their
// cursor tables through MakeCursorTable.
void InitRightPanelTables();
