// Fixtures of the HTML tests: page files in the program's page folders, a
// view that records the engine's events, and waiting for loads.
#pragma once

#include <string>
#include <vector>

#include "kxplat/FileSystem.h"
#include "kxplat/HtmlView.h"
#include "kxplat/MessageLoop.h"

namespace kxtest {

// A page file under the program folder (folder like "html\\"), removed at the end.
class PageFile {
public:
    PageFile(const std::string& folder, const std::string& name, const std::string& bytes)
        : path(kx::GetProgramFolder() + folder + name)
    {
        kx::CreateFolderChain(kx::FolderOf(path));
        kx::ReplaceFileAtomically(path, bytes, false);
    }
    ~PageFile() { kx::DeleteFilePath(path); }
    std::string Url() const { return "file://" + kx::ToNativePath(path); }
    const std::string path;
};

// Waits until the view has no load in progress and the queued work ran.
inline bool WaitForPage(const CHtmlView& view, DWORD timeoutMs = 5000)
{
    KxPumpPendingMessages();
    const bool done = KxPumpMessagesUntil([&view] { return !view.GetBusy(); }, timeoutMs);
    KxPumpPendingMessages();
    return done;
}

}  // namespace kxtest
