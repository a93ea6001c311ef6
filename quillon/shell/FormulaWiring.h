// The composition root's share for the formula features: the report the
// calculation routing hands analysis runs to, the alarm system command, and
// the caller's entries of the shared object array the formula library reads
// (the report field groups, the typed-object hooks, the data-name map), so
// that the library works on the program's formula maps.
#pragma once

void WireFormulaServices();

// Start-up steps: the report field groups copied for the library once the
// dictionary is built, and the caller's entries appended to the shared
// object array once the program's own seven are there.
void LendReportFieldGroups();
void CompleteSharedObjects();
