// The state a K-line page writes into its view's page record.
#pragma once

#include <KxDrawObj.h>

#include <cstdint>
#include <string>
#include <vector>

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
