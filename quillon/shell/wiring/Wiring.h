// The composition root's parts, one per area; ConnectShellServices runs them.
#pragma once

// The dialogs of the page frame's main commands.
void ConnectMainCommandDialogs();
// The shell's questions that windows above the views answer.
void ConnectPageViewSeams();
// What the page views ask of a table page's report-table window (ViewHostHooks).
void ConnectViewHostHooks();
// The quote tables' requests, block saving and page keys, and the table windows.
void ConnectQuoteTables();
// The table windows' tab items, buttons and tab definition dialog.
void ConnectTableWindows();
// The ex-rights and finance-graphics windows and the main-menu page's picker.
void ConnectPageDialogs();
