// Helpers of the frame tests: driving an open pop-up menu by keys while the
// code under test waits inside TrackPopupMenu, and a tiny view and document.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "kxplat/View.h"

class QMenu;

namespace kxframetest {

// Calls fn with the innermost open pop-up menu as soon as one shows (polled
// while the message loop runs; given up after five seconds). fn must close
// the pop-up (choose an item or press Escape).
// With notThis, waits for a pop-up other than that one (a sub-menu).
void WhenPopupOpens(std::function<void(QMenu*)> fn, QMenu* notThis = nullptr);
// Sends Qt keys (Qt::Key_Down, Qt::Key_Return, or a letter) to the innermost
// open pop-up, one after another.
void PressMenuKeys(std::initializer_list<int> keys);
// The texts (UTF-8, mnemonics kept) and states of a pop-up's actions.
struct ShownItem {
    std::string text;
    bool enabled;
    bool checked;
};
std::vector<ShownItem> ShownItems(QMenu* menu);

// A view that paints its client area one colour and records the commands it gets.
class ColourView : public CView {
    DECLARE_DYNCREATE(ColourView)
public:
    COLORREF colour = RGB(255, 255, 255);
    void OnDraw(CDC* pDC) override;
};

}  // namespace kxframetest
