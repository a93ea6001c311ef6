#include "ServiceWiring.h"

#include "DataJobWorker.h"
#include "KxChildFrame.h"

#include <LongJobState.h>

#include <kxplat/Messages.h>
#include <kxplat/WinApp.h>

namespace {

void SendToActivePageFrame(UINT command)
{
    if (CKxChildFrame* frame = GetActiveChildFrame(AfxGetMainWnd()))
        frame->SendMessage(WM_COMMAND, command, 0);
}

}  // namespace

void ConnectShellServices()
{
    // The wait dialog's stop asks the running data job to end.
    SetLongJobFlagAddress(JobContinueFlagAddress());
    ActivePageFrameCommand() = &SendToActivePageFrame;
}
