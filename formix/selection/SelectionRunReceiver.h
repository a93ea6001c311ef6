// The outcome of a selection whose dialog closes as it hands its run over:
// a hidden window stands in as the program's current selection dialog,
// counts the run's hits and, at the end, writes them to the "条件选股"
// block and asks the program to show it, as the condition selection does.
#pragma once

#include "SelectionResults.h"

#include <kxplat/MessageMap.h>
#include <kxplat/Window.h>

#include <string>

class SelectionRunReceiver : public CWnd {
public:
    // `slot`: where the program keeps its current selection dialog, or null.
    SelectionRunReceiver(HWND host, CWnd** slot, std::string resultFolder);
    ~SelectionRunReceiver() override;

    // Creates the window when missing and takes the slot; false without a
    // window.
    bool Publish();

protected:
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    void Unpublish();
    void OnRunEnd();

    HWND m_host;
    CWnd** m_slot;
    std::string m_resultFolder;
    SelectionTally m_tally;
};
