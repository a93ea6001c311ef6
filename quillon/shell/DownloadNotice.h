// "DOWNLOAD_KX_MESSAGE": a downloader tells the page frame that a file it
// depends on arrived, or asks it for a service.
#pragma once

#include <DataJobs.h>

#include <kxplat/Types.h>

// Action 6 answers the address of this pair: the sender starts the data-job
// worker with the finance-history job.
struct DataJobStarter {
    UINT (*threadProc)(void* job) = nullptr;
    DataJobRecord* job = nullptr;
};

// Action 1000 never unpacks more than this (no frame carries more).
constexpr int32_t kMaxUnpackedNotice = 104857600;
// The buffer action 1000 keeps, null when none; its size.
const uint8_t* KeptUnpackedBuffer();
size_t KeptUnpackedSize();
