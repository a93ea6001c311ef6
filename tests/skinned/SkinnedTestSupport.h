// Fixtures of the skinned-control tests: dialog templates, a dialog that
// records what reaches it, and pictures saved beside the test program.
#pragma once

#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "QuorBaseDialog.h"
#include "kxplat/Resources.h"

namespace skinnedtest {

enum : UINT {
    kChooseStock = 1234,  // caption, minimise and maximise boxes
    kNoCaption = 1235,    // no caption, no boxes
    kVisible = 1236,      // WS_VISIBLE
    kButtonsOnly = 1237,  // one push button per style
    kPage = 1238,         // a property page "显示"
    kOk = IDOK,
    kCancel = IDCANCEL,
    kCheck = 1001,
    kRadio1 = 1002,
    kRadio2 = 1003,
    kGroup = 1004,
    kOwnerDraw = 1005,
    kFlat = 1006,
    kTypeEight = 1007,
};

// Registers the test templates once.
void RegisterTemplates();

// A dialog that records the commands, system commands and help requests it gets.
class RecordingDialog : public CQuorBaseDialog {
public:
    explicit RecordingDialog(UINT id, CWnd* parent = nullptr) : CQuorBaseDialog(id, parent) {}
    std::vector<UINT> commands;
    std::vector<WPARAM> sysCommands;
    int helpRequests = 0;
    int kickIdles = 0;
    bool visibleAtFirstIdle = false;
    bool shownByTheLoop = false;  // first shown inside the modal loop (on idle)
    BOOL OnHelpInfo(HELPINFO*) override
    {
        ++helpRequests;
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Writes the picture under the test program's folder; returns the path.
std::string SaveBesideProgram(const kxtest::TestCanvas& canvas, const std::string& name);
// The path in the native form of a file under the program folder.
std::string ProgramFile(const std::string& relative);

}  // namespace skinnedtest
