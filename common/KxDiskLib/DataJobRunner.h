// The job runner of the data management sheet: installs day-data packages and
// finance-statement files into the local store, or runs the exporter, and
// reports progress and a readable log to the sheet's progress window.
#pragma once

#include <DataJobs.h>

class CLocalDataFile;

// False when the job was stopped (by the user or an error) before its end.
bool RunDataJob(const DataJobRecord* job);
// The session whose folder reader installs data folders; a reader without
// owner is used until one is given.
void SetDataJobSession(CLocalDataFile* session);
// Hands the exchange readers and the block conversion to the store writer.
void InstallDataJobHooks();
