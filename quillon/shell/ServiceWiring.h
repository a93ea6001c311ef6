// Hands the shell's windows and states to the dialog and bar libraries,
// which cannot see the shell. Runs once before the main window is made.
#pragma once

void ConnectShellServices();
