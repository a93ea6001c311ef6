// What the page frame's request channel needs of the server session: the
// initial file synchronisation, the completion of a login answer's worker
// job, the window-style switch and the file-download progress dialog.
#pragma once

#include <IniEntries.h>

#include <memory>
#include <string>
#include <vector>

class CKxChildFrame;
class CWaitProgressDlg;
class CWnd;
struct LoginAnswerJob;

constexpr int kQuoteCaller = 258;

// Shows ":正在传输初始化数据..." and asks the server for clientversion.ini;
// the answer arrives through the confined file transfer of the local store.
// Returns 1 when the request went out.
int StartInitialFileSync(CKxChildFrame* frame, int mode, int caller);

// The connection-success routine: reports "连接成功", rereads the company
// data sections of InfoTree.ini, shows the new columns in the main window's
// information tree and frees the finished job. 1 with a job.
int CompleteLoginAnswerJob(LoginAnswerJob* job);
// The sections of InfoTree.ini that hold on-line company data, as last read.
const std::vector<std::string>& CompanyDataSections();

// Applies the stored colour and font templates unless the stored name of the
// kind (font when kind is not 0, else colour) already is name; refreshes
// every open page when asked. 1 when applied.
int ApplyWindowStyle(const std::string& name, int refresh, int kind);
// Applies the stored colour and font templates whatever their names.
void ApplyStoredTemplates(int refresh);

// The progress dialog shared by the help-file download and the initial file
// synchronisation (null while none shows). The dialog deletes itself with
// its window and clears this slot.
CWaitProgressDlg*& FileDownloadProgressDialog();
// Closes that dialog when it shows.
void DropFileDownloadProgress();

// "GradeAutoUpdatePrompt" of [AutoUpdatePrompt] (the automatic-update prompt)
// and "AutoUpdatePrompt" of [GradeAutoUpdatePrompt] (the user-grade wizard):
// two settings of PromptSettingsFile(), each under the names its readers always used.
inline constexpr char kUpdatePromptSection[] = "AutoUpdatePrompt";
inline constexpr char kUpdatePromptKey[] = "GradeAutoUpdatePrompt";
inline constexpr char kGradePromptSection[] = "GradeAutoUpdatePrompt";
inline constexpr char kGradePromptKey[] = "AutoUpdatePrompt";
