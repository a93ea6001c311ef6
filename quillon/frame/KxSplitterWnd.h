// The page splitter: a static splitter with a border style of its own. With
// style 5 it keeps the first pane's share of the space when it is resized.
#pragma once

#include <kxplat/Splitter.h>

#include <cstdint>

class CKxSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CKxSplitterWnd)
public:
    static constexpr int kBorderKeepsShare = 5;

    void SetBorderStyle(int style, COLORREF colour, COLORREF secondColour);
    int GetBorderStyle() const { return m_borderStyle; }
    COLORREF GetBorderColour() const { return m_borderColour; }
    COLORREF GetSecondBorderColour() const { return m_secondBorderColour; }

    // The first pane's share of the split direction (border style 5).
    float GetFirstShare() const { return m_firstShare; }
    void SetFirstShare(float share) { m_firstShare = share; }
    // Lays the panes out keeping the first pane's share; the base lays them
    // out from their ideal sizes.
    virtual BOOL LayoutProportional();
    // Records the first pane's share of a client rectangle (empty: the
    // current one); the base records nothing.
    virtual void RecordShare(const RECT* client);

    // Puts another window in a pane's place: it takes the pane's parent and
    // control id. FALSE when the old window is no pane of this splitter.
    BOOL ReplacePane(CWnd* oldPane, CWnd* newPane);

    // A value of the splitter's own kept in split records.
    uint32_t GetSetting() const { return m_setting; }
    void SetSetting(uint32_t value) { m_setting = value; }

private:
    int m_borderStyle = 0;
    COLORREF m_borderColour = 0;
    COLORREF m_secondBorderColour = 0;
    float m_firstShare = 0.5f;
    uint32_t m_setting = 0;
};
