// The magnifier panel of a K-line page, which shows the bars around the
// cursor enlarged while the chart's bars are thin, and the page state the
// page writes into its view's page record.
#pragma once

#include <KxDrawObj.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>

#include <cstdint>
#include <string>
#include <vector>

class CKLineMagnifier : public CKxDrawObj {
public:
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 120;

    explicit CKLineMagnifier(const RECT& rect);

    // The bitmap the page paints into, of the panel's size.
    bool CreateBitmap();
    CBitmap* GetBitmap() { return m_bitmap.GetSafeHandle() ? &m_bitmap : nullptr; }
    void Draw(CChartDC* dc, const RECT* clip) override;

private:
    CBitmap m_bitmap;
};

#pragma pack(push, 1)
// One figure of a pane in the page state: its indicator's kind byte and name.
struct PaneFigureState {
    int32_t kind = 0;
    char name[32]{};
};
#pragma pack(pop)
static_assert(sizeof(PaneFigureState) == 36);

struct KLinePageState {
    uint8_t pageFlag = 0;
    int32_t period = 0;
    std::string periodTitle;
    int32_t zoomLevel = 0;
    std::vector<std::vector<PaneFigureState>> panes;
};

// The block of the view's page record the K-line page writes its state to.
class CKLinePageStateBlock : public CKxDrawObj {
public:
    CKLinePageStateBlock() : CKxDrawObj(RECT{}) {}
    KLinePageState state;
};
