// The shell's resources: menus, strings, the bar templates and the tray icons.
#pragma once

struct KxResourceTable;

const KxResourceTable& ShellResources();
// Registers the table once.
void RegisterShellResources();
