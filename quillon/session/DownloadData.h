// "数据管理": the data-management sheet. Its data-setup page installs a data
// file and its data-build page builds data files for a period; both hand
// their job to the page frame with "QUOR_DOWNLOADDATA_MSG" (wParam 4 and 5),
// which runs it on a worker thread.
#pragma once

#include <DataJobs.h>
#include <KxPropertySheetBase.h>
#include <QuorPropertyPage.h>

#include <memory>
#include <vector>

struct KxDialogResource;

enum : UINT {
    IDD_DATA_SETUP_PAGE = 30896,
    IDD_DATA_BUILD_PAGE = 30897,
    IDC_SETUP_PATH = 1001,
    IDC_SETUP_DAY = 1002,
    IDC_SETUP_MINUTE = 1003,
    IDC_SETUP_FINANCE = 1004,
    IDC_SETUP_START = 1005,
    IDC_BUILD_FIRST_DATE = 1011,
    IDC_BUILD_LAST_DATE = 1012,
    IDC_BUILD_TARGET = 1013,
    IDC_BUILD_MINUTES = 1014,
    IDC_BUILD_START = 1015,
};

// What the download-data message carries in wParam for each page.
enum DataJobMessage : WPARAM { kDataSetupJob = 4, kDataBuildJob = 5 };

// A page that hands a job to the window that runs data jobs.
class CDataJobPage : public CQuorPropertyPage {
public:
    CDataJobPage(UINT templateId, HWND jobWindow);
    // The job as the page's controls describe it; false when they describe none.
    virtual bool MakeJob(DataJobRecord& job) = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual UINT StartButton() const = 0;
    virtual WPARAM JobMessage() const = 0;
    std::string ItemText(UINT id);

private:
    HWND m_jobWindow;
};

// Installs one data file: its path and its kind (sent as the first option byte).
class CDataSetupPage : public CDataJobPage {
public:
    explicit CDataSetupPage(HWND jobWindow);
    BOOL OnInitDialog() override;
    bool MakeJob(DataJobRecord& job) override;

protected:
    UINT StartButton() const override { return IDC_SETUP_START; }
    WPARAM JobMessage() const override { return kDataSetupJob; }
};

// Builds the data files of a period (yyyymmdd dates) into a target path.
class CDataBuildPage : public CDataJobPage {
public:
    explicit CDataBuildPage(HWND jobWindow);
    bool MakeJob(DataJobRecord& job) override;

protected:
    UINT StartButton() const override { return IDC_BUILD_START; }
    WPARAM JobMessage() const override { return kDataBuildJob; }
};

class CDownloadData : public CKxPropertySheetBase {
public:
    CDownloadData(LPCSTR caption, CWnd* parent, UINT startPage);
    ~CDownloadData() override;
    // The pages send their jobs to the parent given (the page frame).
    void AddPages();

private:
    HWND m_jobWindow;
    std::vector<std::unique_ptr<CDataJobPage>> m_pages;
};

KxDialogResource DataSetupPageTemplate();
KxDialogResource DataBuildPageTemplate();
