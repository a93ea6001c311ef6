// The composition root's parts, one per area; ConnectShellServices runs them.
#pragma once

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
