// The information window as a window of its own: the borderless panel of the
// docking bars (CHtmlInfoDlg with the bar's page and its link commands) in a
// frame the user can move, size and close, one for the program.
#pragma once

class CWnd;

// Shows the window, making it over the owner on first use.
void ShowHtmlInfoWindow(CWnd* owner);
