// Converts the server's block list (sysblock.ini: groups of "name=start,count";
// sysblock.dat: 12-byte records led by a StockCode) into block.def and one
// .blk file per block in the block folder, on a worker thread.
#pragma once

#include <kxplat/Types.h>

#include <atomic>
#include <cstdint>
#include <string>

struct BlockConvertParams {
    std::string iniPath;
    std::string dataPath;
    std::string outputFolder;
    std::atomic<int32_t> started{0};
    HWND notifyWindow{};
    UINT notifyMessage = 0;
};

// 1 when the conversion ran to the end (and the window was notified), else 0.
int BlockConvertThreadProc(BlockConvertParams* params);
// Starts the worker and returns once it has copied the parameters; the
// notification goes to the main window with "DOWNLOAD_KX_MESSAGE".
void StartBlockConversion(const std::string& iniFile, const std::string& dataFile, const std::string& blockFolder);
