// What each feature request of the library's open export opens: one row per
// dialog, filled into the manager's opener table when the library loads.
#pragma once

void InstallFeatureDialogs();
