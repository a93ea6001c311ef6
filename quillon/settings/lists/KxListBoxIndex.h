// The index list of the information pages and of the report tab strip,
// drawn in the information colours.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kxplat/ListBox.h"

// The registered message that tells a tab window to make a tab active; the
// page views' tab strip registers the same name.
inline constexpr char kActiveTabChangeMessageName[] = "QUOR_TAB_ACTIVE_CHANGE";
UINT ActiveTabChangeMessage();

// lParam of the active-tab-change message: wParam is the tab's index.
struct ActiveTabChange {
    int32_t nCode = -1;
    CWnd* pWnd = nullptr;  // the window that asks (the index list's parent)
};

// An information page that shows an index pane beside its content; the index
// list finds the nearest one among its ancestors.
class InfoIndexPaneHost {
public:
    virtual ~InfoIndexPaneHost() = default;
    // Hides the index pane and gives the whole page to the content.
    virtual void HideIndexPane() = 0;
};

class CKxListBoxIndex : public CListBox {
    DECLARE_DYNCREATE(CKxListBoxIndex)
public:
    static constexpr size_t kEntrySize = 256;
    static constexpr size_t kLabelOffset = 11;  // a zero-terminated text
    using Entry = std::array<uint8_t, kEntrySize>;

    CKxListBoxIndex() = default;
    ~CKxListBoxIndex() override;

    // Copies the 256-byte entry and adds it as a line.
    int AddEntry(const void* pEntry);
    void RemoveAll();
    // The entry's label (bounded by the entry).
    static std::string EntryLabel(const Entry& entry);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    std::vector<std::unique_ptr<Entry>> m_entries;
};
