// The main commands that the page's cut page carries out: its cells split,
// deleted and zoomed, the right panel shown or hidden, its export, its grid's
// field list, the chart pages behind the account-right test, and the target
// of the frame's synthetic double clicks.
#pragma once

#include <kxplat/Types.h>

class CCmdUI;
class CKxGridTable;
class CViewCutPage;
class CWnd;

// The grid of the cut page's table window; null for other windows or without one.
CKxGridTable* CutPageGrid(CWnd* page);
// True when the id is one of these commands (whether or not the page could
// carry it out).
bool RunCutPageCommand(UINT id, CWnd* page);
// The page's linked view, else the grid of its table window; null when none.
CWnd* DoubleClickTarget(CWnd* page);
// A command of a page's own menu, and its state, for the content view of a
// tabbed page, else the page; false when the page did not take it.
bool RunOwnPageCommand(UINT id, CWnd* page);
bool UpdateOwnPageCommand(CCmdUI* ui, CWnd* page);
// The content view of a tabbed page (a saved page holds its chart there),
// else the page; null when it is no cut page.
CViewCutPage* PageContentView(CWnd* page);
