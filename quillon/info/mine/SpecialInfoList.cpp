#include "SpecialInfoList.h"

#include <InfoHelpers.h>
#include <RequestBatch.h>
#include <RunLog.h>

#include <kxplat/Window.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "DlgDownloadAttachFile.h"
#include "InfoAnswer.h"

namespace {

constexpr UINT kColumnDownloadTemplate = 30873;

CDlgDownloadAttachFile* g_specialListDownload = nullptr;

}  // namespace

CDlgDownloadAttachFile* SpecialListDownloadWindow() { return g_specialListDownload; }

void OpenSpecialInfoList(const std::string& column, const std::string& section, uint32_t requesterKey)
{
    try {
        const int serial = AdvanceRequestSerial(1);
        const std::vector<uint8_t> request = BuildInfoRequest(nullptr, uint8_t(serial), infoanswer::kColumnIndexType, "%s特色资讯路径",
                                                              int32_t(requesterKey), nullptr, column, section,
                                                              "InfoTree.ini");
        if (g_specialListDownload && g_specialListDownload->GetSafeHwnd())
            g_specialListDownload->DestroyWindow();  // clears the pointer as it goes
        delete std::exchange(g_specialListDownload, nullptr);
        if (request.empty())
            return;
        auto* dialog = new CDlgDownloadAttachFile(CWnd::FromHandle(::GetDesktopWindow()), &g_specialListDownload,
                                                  kColumnDownloadTemplate);
        dialog->m_strTitle = "下载资讯标题";
        dialog->m_strNameLabel = "栏目名称";
        dialog->m_strFileName = column;
        dialog->SetRequest(request);
        if (!dialog->CreateAndShow())
            delete std::exchange(g_specialListDownload, nullptr);
    } catch (const std::exception&) {
        ReportError("Quillon", "HtmlInfoDlg", 1980,
                    "CVlmReplaceText::GetFromWeb other Exception: " + std::string(std::strerror(errno)));
    }
}
