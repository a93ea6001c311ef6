// The numbered tab strip of the system-test sheet: owner-drawn text cells
// side by side; a click asks the owner before the tab is selected, so that
// the owner can refuse the switch.
#pragma once

#include <kxplat/Window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTabCtrlExch : public CWnd {
    DECLARE_DYNAMIC(CTabCtrlExch)
public:
    // Answers nonzero to refuse selecting the item.
    using SelectCallback = int (*)(void* userData, int index, int32_t key);

    enum ItemState : uint8_t { kNormal = 0, kSelected = 1, kHover = 2 };
    struct Item {
        CRect rect;
        std::string text;
        uint8_t state = kNormal;
        int32_t extra = 0;
        int32_t key = 0;
    };

    CTabCtrlExch();
    ~CTabCtrlExch() override;

    // A visible child with count empty items; 0 when the window cannot be made.
    int Create(CWnd* parent, UINT id, int count, const CRect& rect);
    // An empty text keeps the caption; key and extra are stored all the same.
    int SetItem(int index, const std::string& text, int32_t key, int32_t extra);
    void SetCallback(SelectCallback callback, void* userData) { m_callback = callback, m_userData = userData; }
    void SelectIndex(int index);
    void SelectKey(int32_t key);
    void RemoveAll() { m_items.clear(); }
    // Lays the cells out over the client area; a non-empty rectangle first
    // resizes the strip to its size and shows it.
    void Layout(const CRect& rect = CRect());

    int ItemCount() const { return int(m_items.size()); }
    const Item* GetItem(int index) const;
    // The colour a state paints its caption in.
    static COLORREF StateColour(uint8_t state);

protected:
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    // The hover states for a point; true when an item is under it or was highlighted.
    bool TrackHover(CPoint point);

    std::vector<std::unique_ptr<Item>> m_items;
    COLORREF m_background;
    CRect m_client;
    SelectCallback m_callback = nullptr;
    void* m_userData = nullptr;
};
