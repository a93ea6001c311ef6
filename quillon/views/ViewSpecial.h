// The information page whose content an outside information module shows:
// the page only passes Esc and characters back from it, relays the
// module's requests to the main window, and tells the module when its
// objects go.
#pragma once

#include "ViewCutPage.h"

#include <string>

// The information module's file name; it loads from the program folder only.
inline constexpr char kNewsModuleFile[] = "QuorNewsDll.dll";

class CViewSpecial : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSpecial)
public:
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    // Tells the information module the page closes, then removes the objects.
    void RemoveAllObjects() override;
    // The page lays out no chart objects of its own.
    void MoveMainObject(RECT, int) override {}
    void GetCaptionText(std::string& text) override { text.clear(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
};

// Sends the information module its close request: a buffer of size 0 that
// points at the 16-bit value 2 and does not own it. Loads the module for
// the call and unloads it after; nothing happens without the module.
void SendNewsModuleCloseRequest();
