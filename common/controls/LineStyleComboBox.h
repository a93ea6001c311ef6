// The owner-drawn combo box of pen widths, colours or pen styles, each line
// showing its sample.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kxplat/ComboBox.h"

// One line of a CLineStyleComboBox (its item data).
struct LineStyleEntry {
    int32_t nValue = 0;      // pen width (mode 0), colour (mode 1) or pen style (mode 2)
    char szText[32] = {};    // label; empty for a sample-only line
    void* pTag = nullptr;    // the owner's object for the line
};

class CLineStyleComboBox : public CComboBox {
public:
    enum Mode { kWidths = 0, kColors = 1, kPenStyles = 2 };

    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }

    // Adds a copy of the entry; the line's index.
    int AddStyle(const LineStyleEntry* pEntry);
    // Selects the first line of the entry's value (or tag); with none, clears
    // the selection. The index or -1.
    int SelectByValue(const LineStyleEntry* pEntry);
    int SelectByTag(const void* pTag);
    void RemoveAll();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    const LineStyleEntry* Entry(int nIndex) const;
    template <class Match>
    int SelectFirst(Match match);

    int m_nMode = kWidths;
    std::vector<std::unique_ptr<LineStyleEntry>> m_entries;
};
