#include "DataJobRunner.h"

#include "DayDataExport.h"
#include "KxDiskWriteData.h"
#include "LocalDataFiles.h"
#include "QixFile.h"

#include <BlockConvert.h>
#include <FinanceStatement.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/Messages.h>
#include <kxplat/Text.h>

#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace {

CLocalDataFile* g_session = nullptr;

CLocalDataFile& JobSession()
{
    static CLocalDataFile reader;
    return g_session ? *g_session : reader;
}

void InstallFinanceJob(const DataJobRecord& job, const JobRunFlag* keepRunning, std::string& log)
{
    log += "操作:\r\n安装财务报表分析数据文件\r\n\r\n路径:\r\n" + job.path + "\r\n\r\n信息:\r\n";
    CFinanceStatmentFile finance;
    log += finance.InstallFinanceStatementFile(job.path, keepRunning) + "\r\n\r\n";
    PostMessage(job.progressWindow, g_msgCompileDragData, 4098, 0);
}

// False when the user stopped the job.
bool InstallSecurities(CDayRecordReader& reader, const std::string& file, int kind,
                       const JobRunFlag* keepRunning, std::string& log)
{
    std::vector<StockCodeInfo*> stocks;
    CollectAllStocks(&stocks, 0);
    SendJobProgress(kProgressStep, static_cast<int32_t>(stocks.size()), 0, file);
    const bool dad = HasExtension(file, "dad");
    int installed = 0;
    for (size_t i = 0; i < stocks.size(); ++i) {
        if (keepRunning->load() == 0) {
            log += "\r\n被用户强制终止!!!\r\n\r\n";
            return false;
        }
        const StockCodeInfo& stock = *stocks[i];
        HistoryBody body{};
        body.dataType = static_cast<uint16_t>((kind & 0xF0));
        body.code = stock.code;
        uint8_t request[kHistoryBodyAt + sizeof(HistoryBody)]{};
        std::memcpy(request + kHistoryBodyAt, &stock.code, sizeof stock.code);
        const int unit = GetStockPriceUnit(&stock.code);
        const DataBuffer* found = reader.GetDayRecords(request, unit > 0 ? unit : 1);
        if (!found || found->IsEmpty())
            continue;
        std::vector<DayRecord> records(static_cast<size_t>(found->Size()) / sizeof(DayRecord));
        std::memcpy(records.data(), found->Data(), records.size() * sizeof(DayRecord));
        if (dad)
            ScaleDayVolumes(records.data(), static_cast<int>(records.size()), 1000);
        SaveAfterCloseData(&body, records.data(), static_cast<int>(records.size()));
        log += kx::Format(" %04i.股票 ", installed++) + stock.code.GetCodeString() + "-" + stock.GetName() +
               " 数据成功安装!\r\n";
        SendJobProgress(kProgressStep, static_cast<int32_t>(stocks.size()), static_cast<int32_t>(i + 1), file);
    }
    return true;
}

void InstallPackageJob(const DataJobRecord& job, const JobRunFlag* keepRunning, std::string& log)
{
    CLocalDataFile& session = JobSession();
    int kind = 0;
    std::vector<std::string> files;
    ClassifyPackage(session, job.path, kind, &files);
    if (files.empty()) {
        log += "无法识别的数据格式!!!\r\n\r\n";
        return;
    }
    for (const std::string& file : files) {
        int fileKind = 0;
        CDayRecordReader* reader = ClassifyPackage(session, file, fileKind, nullptr);
        if (!reader) {
            log += "打开文件 " + file + " 错误!!!\r\n\r\n";
            continue;
        }
        // The session reads data folders itself; exchange readers are ours.
        std::unique_ptr<CDayRecordReader> owned(reader == &session ? nullptr : reader);
        if (!reader->Open(file.c_str(), keepRunning)) {
            log += "初始化文件 " + file + " 失败，请您确认磁盘空间是否够用!!!\r\n\r\n";
            SendJobProgress(kProgressFileFailed, 0, 0, file);
            continue;
        }
        log += "):安装文件 " + file + " 数据开始!!!\r\n\r\n";
        if (keepRunning->load() == 0) {
            log += "被用户强制终止!!!\r\n\r\n";
            return;
        }
        if (!InstallSecurities(*reader, file, fileKind, keepRunning, log))
            return;
        log += "\r\n):安装文件 " + file + " 数据结束!!!\r\n\r\n";
    }
}

}  // namespace

void SetDataJobSession(CLocalDataFile* session) { g_session = session; }

void InstallDataJobHooks()
{
    SetExchangeReaderFactory(MakeExchangeReader);
    SetBlockConversionRunner(StartBlockConversion);
}

bool RunDataJob(const DataJobRecord* job)
{
    if (!job)
        return true;
    if (!GetJobProgressWindow())
        SetJobProgressWindow(job->progressWindow);
    std::string log = "提示信息开始\r\n\r\n";
    // The progress window sets its flag to 1 as it answers; setting it here
    // again would undo a stop the user asked for since.
    JobRunFlag ownFlag{1};
    JobRunFlag* keepRunning = SendJobProgress(kProgressStart, -1, 0);
    if (!keepRunning)
        keepRunning = &ownFlag;
    try {
        if ((job->flags & kJobInstall) && (job->flags & kJobFinanceStatement)) {
            InstallFinanceJob(*job, keepRunning, log);
        } else if (job->flags & kJobInstall) {
            InstallPackageJob(*job, keepRunning, log);
        } else if (job->flags & kJobGenerate) {
            CDayDataExporter exporter;
            exporter.SetProgress(GetJobProgressWindow(), g_msgDownloadData);
            log += exporter.Generate(*job);
        }
    } catch (const std::exception&) {
        log += "处理过程中出现异常错误,不能完整进行!!!\r\n\r\n";
        SendJobProgress(kProgressStoppedOnError, 0, 0);
        SetJobProgressWindow({});
        keepRunning->store(0);
        return false;
    }
    // Cleared by the user before the end: the job was stopped.
    const bool ranToItsEnd = keepRunning->exchange(0) != 0;
    SendJobProgress(kProgressEnd, 1, 0);
    log += "提示信息终止\r\n\r\n";
    SendJobLog(log);
    return ranToItsEnd;
}
