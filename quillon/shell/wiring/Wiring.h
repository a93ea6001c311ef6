// The composition root's parts, one per area; ConnectShellServices runs them.
#pragma once

struct InfoListNotice;

// The dialogs of the page frame's main commands.
void ConnectMainCommandDialogs();
// The shell's questions that windows above the views answer.
void ConnectPageViewSeams();
// What the page views ask of a table page's report-table window (ViewHostHooks).
void ConnectViewHostHooks();
// What the chart pages ask of the windows above them.
void ConnectChartSeams();
// What the dialog bars, the stock picker and the settings pages ask of the
// page frames.
void ConnectDialogBarSeams();
// The information windows' hooks into the page frame, the tree bar and the main window.
void ConnectInformationWindows();
// A list notice of the information windows: a list that now holds items is
// added to its category of the tree bar, one that has gone is removed.
void RefreshInformationTreeList(const InfoListNotice& notice);
// The message centre, made hidden once the main window shows.
void CreateHiddenMessageCenter();
// The quote tables' requests, block saving and page keys, and the table windows.
void ConnectQuoteTables();
// The table windows' tab items, buttons and tab definition dialog.
void ConnectTableWindows();
// The ex-rights and finance-graphics windows and the main-menu page's picker.
void ConnectPageDialogs();
// What the analysis reports, the display-fields dialog and the right-hand
// panel ask of the page frames and page views.
void ConnectReportsAndPanel();
// What the settings and their lists ask of the page frames and the controls.
void ConnectSettings();
