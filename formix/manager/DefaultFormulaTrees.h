// The formulas a fresh installation carries, in the manager's four tree
// files: technical indicators (among them those the K-line page's default
// panes name and the arbitrage analysis's host formula "TLFX"), selection
// conditions, trading systems and coloured-bar conditions.
#pragma once

#include <string>

// Writes each tree file into the settings folder unless it is there; false
// when one cannot be written.
bool InstallDefaultFormulaTrees(const std::string& settingFolder);
