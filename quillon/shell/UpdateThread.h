// The automatic update: the lists the update check hands over, and the
// update thread that offers the listed files in its dialog "自动升级". Only
// settings files are fetched (through the session's file download into the
// settings folder); programs and libraries are updated by the installation,
// never by the running program.
#pragma once

#include <ModuleVersions.h>
#include <kxplat/Dialog.h>
#include <kxplat/ListBox.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CKxChildFrame;

struct VersionEntry {
    std::string key;
    char value[16]{};  // at most 15 characters
    VersionEntry() = default;
    VersionEntry(std::string name, const std::string& version);
    std::string Value() const { return value; }
};

struct UpdateHandOver {
    std::vector<VersionEntry> versions;
    std::vector<VersionEntry> minimums;
    std::vector<ModuleVersionRecord> modules;  // the program folder's tagged modules
    std::vector<std::string> files;
};
// Written completely by the update check before it starts the thread.
UpdateHandOver& UpdateHandOverData();

// Records the main window once and starts the update thread at the highest
// priority; false when it cannot be started.
bool StartUpdateThread(CKxChildFrame* frame);
// Update threads whose offer has not been answered yet.
int UpdateThreadsRunning();

// Whether a file of the list is fetched by the program (settings files only).
bool IsFetchedUpdateFile(const std::string& name);

enum : UINT { IDD_UPDATE_OFFER = 30891, IDC_UPDATE_FILES = 1001, IDC_UPDATE_TEXT = 1002 };

// The dialog "自动升级": the files of the update, OK to fetch.
class CUpdateOfferDlg : public CDialog {
public:
    CUpdateOfferDlg(std::vector<std::string> files, CWnd* owner);
    BOOL OnInitDialog() override;

private:
    std::vector<std::string> m_files;
    CListBox m_list;
};
struct KxDialogResource;
KxDialogResource UpdateOfferTemplate();
