#include "DayDataExport.h"

#include "LocalDataFiles.h"

#include <DateTools.h>
#include <ServerSettings.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kNoOutputText = "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n";
constexpr int32_t kSpanIsEndDate = 9999999;

std::vector<StockCode>& CalcStockList()
{
    static std::vector<StockCode> list;
    return list;
}

int32_t NextDate(int32_t date)
{
    int year = date / 10000;
    int month = date / 100 % 100;
    int day = date % 100 + 1;
    if (day > DaysInMonth(year, month - 1)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return year * 10000 + month * 100 + day;
}

bool Contains(const std::vector<int32_t>& dates, int32_t date)
{
    return std::find(dates.begin(), dates.end(), date) != dates.end();
}

std::string CodeOfFile(const std::string& path)
{
    std::string name = path.substr(kx::ReverseFindSeparator(path) + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    return name.substr(0, 6);
}

}  // namespace

bool IsExportDate(int32_t date)
{
    const int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    return year >= 1971 && year <= 2038 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month - 1);
}

std::vector<int32_t> ListExportDates(int32_t start, int32_t span)
{
    std::vector<int32_t> dates;
    const bool toEndDate = span > kSpanIsEndDate;
    const int32_t count = toEndDate ? kSpanIsEndDate : std::max(span, 1);
    for (int32_t date = start; IsExportDate(date) && static_cast<int32_t>(dates.size()) < count;
         date = NextDate(date)) {
        if (toEndDate && date > span)
            break;
        dates.push_back(date);
    }
    return dates;
}

CDayDataExporter::CDayDataExporter() = default;

void CDayDataExporter::SetProgress(HWND window, UINT message)
{
    m_window = window;
    m_message = message;
}

void CDayDataExporter::SetCalcStockList(std::vector<StockCode> codes) { CalcStockList() = std::move(codes); }

void CDayDataExporter::CollectSourceFiles(bool minutes)
{
    m_root = ReadProfileStringGrow("数据读取路径", "盘后数据", "", GetApplicationProfilePath().c_str());
    if (m_root.empty())
        m_root = GetAppPath() + "data";
    while (!m_root.empty() && (m_root.back() == '\\' || m_root.back() == '/'))
        m_root.pop_back();
    struct Market {
        const char* folder;
        uint16_t type;
        size_t* count;
    };
    for (const Market& market : {Market{"\\shase\\", 0x1100, &m_shanghaiFiles}, Market{"\\sznse\\", 0x1200, &m_shenzhenFiles}}) {
        const std::string folder = m_root + market.folder + (minutes ? "min" : "day");
        const size_t before = m_files.size();
        if (!CalcStockList().empty()) {
            for (const StockCode& code : CalcStockList()) {
                const std::string path = folder + "\\" + code.GetCodeString() + ".day";
                if ((code.marketType & 0xFFF0) == market.type && kx::PathExists(path))
                    m_files.push_back(path);
            }
        } else {
            CFileFind find;
            for (BOOL more = find.FindFile((folder + "\\*").c_str()); more;) {
                more = find.FindNextFile();
                if (!find.IsDirectory() && !find.IsDots())
                    m_files.push_back(find.GetFilePath());
            }
        }
        *market.count = m_files.size() - before;
    }
    m_header.created = static_cast<int32_t>(time(nullptr));
    m_header.fileCount = static_cast<int32_t>(m_files.size());
}

void CDayDataExporter::ReadDateRecords(const std::string& file, int32_t date, bool minutes, std::vector<uint8_t>& out)
{
    std::string bytes;
    if (!IsExportDate(date) || !kx::ReadWholeFile(file, bytes) || bytes.empty())
        return;
    const size_t count = bytes.size() / sizeof(DayRecord);
    for (size_t i = 0; i < count; ++i) {
        const char* record = bytes.data() + i * sizeof(DayRecord);
        int32_t first;
        std::memcpy(&first, record, sizeof first);
        if (m_collectDates && !Contains(m_dates, first))
            m_dates.push_back(first);
        const bool match = minutes ? first / 10000 == date % 10000 : first == date;
        if (!match)
            continue;
        out.insert(out.end(), record, record + kQixRecordSize);
        if (!minutes && !m_collectDates)
            return;
    }
}

std::string CDayDataExporter::Generate(const DataJobRecord& job)
{
    const bool minutes = job.minuteFlag != 0;
    CollectSourceFiles(minutes);
    m_collectDates = job.span == 0;
    if (m_collectDates) {
        // The dates of the first source file, in file order.
        if (!m_files.empty()) {
            std::vector<uint8_t> ignored;
            ReadDateRecords(m_files.front(), IsExportDate(job.startDate) ? job.startDate : 19710101, minutes, ignored);
        }
        if (m_dates.empty())
            m_dates.push_back(job.startDate);
    } else {
        m_dates = ListExportDates(job.startDate, job.span);
    }
    if (m_dates.empty() || job.outputPath.empty() || (m_dates.size() == 1 && !IsExportDate(m_dates.front())))
        return kNoOutputText;
    return Export(job.outputPath, minutes);
}

std::string CDayDataExporter::Export(const std::string& output, bool minutes)
{
    const char* path = output.c_str();
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return kx::Format(":-( 操作文件:%s失败\r\n\r\n", path);
    const bool single = m_dates.size() == 1;
    const bool collecting = m_collectDates;
    file.Write(&m_header, sizeof m_header);
    if (const JobRunFlag* flag = SendJobProgress(kProgressStart, -1, 0))
        m_keepRunning = flag;
    bool anyData = false;
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_keepRunning && m_keepRunning->load() == 0) {
            file.Abort();
            kx::DeleteFilePath(output);
            return kx::Format("O_O 用户终止生成%s\r\n\r\n", path);
        }
        std::vector<uint8_t> data;
        m_collectDates = collecting && !single;
        for (size_t d = 0; d < m_dates.size(); ++d)  // the list may grow while collecting
            ReadDateRecords(m_files[i], m_dates[d], minutes, data);
        if (!data.empty()) {
            QixBlockHead head{};
            head.marker = -1;
            head.code.marketType = i < m_shanghaiFiles ? 0x1100 : 0x1200;
            const std::string code = CodeOfFile(m_files[i]);
            std::memcpy(head.code.code, code.data(), code.size());
            head.dataLength = static_cast<int32_t>(data.size());
            if (!file.Write(&head, sizeof head) || !file.Write(data.data(), static_cast<UINT>(data.size())))
                return kx::Format(":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n", path);
            anyData = true;
        }
        SendJobProgress(kProgressStep, static_cast<int32_t>(m_files.size()), static_cast<int32_t>(i + 1));
    }
    const int32_t terminator[2] = {-1, 0};
    file.Write(terminator, sizeof terminator);
    file.Close();
    if (!anyData) {
        if (single)
            kx::DeleteFilePath(output);
        return kx::Format(":-( 没有找到任何数据,生成 %s 失败!\r\n\r\n", path);
    }
    if (single)
        return kx::Format("^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:%s!\r\n\r\n", path);
    return kx::Format("^_^ 数据生成成功,结果文件:%s\r\n\r\n", path);
}
