#pragma once

#include <string>

// A scratch program folder with its Setting\ folder, removed after the run.
const std::string& TickerProgramFolder();
