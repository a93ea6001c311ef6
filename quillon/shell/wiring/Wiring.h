// The composition root's parts, one per area; ConnectShellServices runs them.
#pragma once

// The dialogs of the page frame's main commands.
void ConnectMainCommandDialogs();
// The shell's questions that windows above the views answer.
void ConnectPageViewSeams();
// What the page views ask of a table page's report-table window (ViewHostHooks).
void ConnectViewHostHooks();
// What the analysis reports, the display-fields dialog and the right-hand
// panel ask of the page frames and page views.
void ConnectReportsAndPanel();
