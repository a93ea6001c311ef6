// Files the servers transfer (answer 0x0505): settings and help files go to
// the Setting folder, everything else to the download folder. The name the
// server gives is confined to its target folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The path below folder that a received name may take: drive letters and
// leading separators dropped; empty when a component is "..", empty or not
// a safe file name.
std::string ConfineReceivedName(const std::string& folder, const std::string& name);

// Writes the file of a 0x0505 answer (through a temporary file) and runs the
// store writer's follow-up. Nothing is opened: a help file opens on the
// user's command.
void SaveReceivedFile(const uint8_t* answer, size_t length);
