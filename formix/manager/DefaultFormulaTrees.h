// The formulas a fresh installation carries: the technical indicators that
// the K-line page's default panes name and the arbitrage analysis's host
// formula "TLFX", in the manager's tree file.
#pragma once

#include <string>

// Writes the technical-indicator tree file into the settings folder unless
// it is there; false when it cannot be written.
bool InstallDefaultFormulaTrees(const std::string& settingFolder);
