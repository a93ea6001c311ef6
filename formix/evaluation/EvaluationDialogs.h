// The system test's feature dialogs for the formula library's opener.
#pragma once

// Registers the opener of the system-test sheet.
void InstallEvaluationDialogs();
