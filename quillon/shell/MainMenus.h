// The menu bar every frame shows, the main accelerator table and the tool
// bars' buttons. The page frames handle the commands; items whose ranges are
// filled when the menu opens carry the range's placeholder id.
#pragma once

#include <kxplat/Resources.h>

#include <vector>

std::vector<KxMenuItem> MainMenuBar();
std::vector<ACCEL> MainAccelerators();

// A tool-bar button: its command (0 a separator) and its label. The indicator
// buttons 28775-28777 show their lists themselves.
struct ToolButtonDef {
    UINT command = 0;
    const char* text = "";
};

// The three bars of the main window, in CMainFrame::ToolBarKind order.
enum class MainToolBar { Main, Left, Draw };
const std::vector<ToolButtonDef>& ToolBarButtons(MainToolBar bar);
// The picture strip of a bar: one cell per button that is not a separator.
UINT ToolBarStripId(MainToolBar bar);
std::vector<KxPictureResource> ToolBarStrips();
