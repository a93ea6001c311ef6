#include "BlockConvert.h"

#include "InfoPath.h"
#include "MarketRecords.h"
#include "RegisteredMessages.h"
#include "RunLog.h"
#include "SysPath.h"
#include "TextTools.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr const char* kModule = "KXTOOLS";
constexpr const char* kSource = ".\\BlockConvert";
constexpr int32_t kBlockFileMagic = 888;
constexpr size_t kSysBlockRecord = 12;

void Report(int line, const std::string& text) { ReportError(kModule, kSource, line, text); }

bool ParseRange(const std::string& value, int64_t& start, int64_t& count)
{
    std::vector<std::string> parts;
    if (SplitString(value, ",", parts) != 2)
        return false;
    start = std::strtoll(parts[0].c_str(), nullptr, 10);
    count = std::strtoll(parts[1].c_str(), nullptr, 10);
    return true;
}

bool ReadMembers(const std::string& dataPath, std::vector<StockCode>& members)
{
    CFile file;
    if (!file.Open(dataPath.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        Report(138, "Open File : " + dataPath + " Fail ...");
        return false;
    }
    const ULONGLONG length = file.GetLength();
    if (length % kSysBlockRecord != 0)
        return false;
    std::vector<uint8_t> bytes(length);
    if (file.Read(bytes.data(), static_cast<UINT>(length)) != length)
        return false;
    members.resize(length / kSysBlockRecord);
    for (size_t i = 0; i < members.size(); ++i)
        std::memcpy(&members[i], bytes.data() + i * kSysBlockRecord, sizeof(StockCode));
    return true;
}

// The key without double quotes; block.def follows a renamed key.
std::string RenameQuotedKey(const std::string& section, const std::string& key, const std::string& value,
                            const std::string& definition)
{
    std::string name = key;
    for (char& c : name)
        if (c == '"')
            c = '\'';
    if (name != key) {
        WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, definition.c_str());
        WritePrivateProfileString(section.c_str(), name.c_str(), value.c_str(), definition.c_str());
    }
    return name;
}

void WriteBlockFile(const std::string& path, const std::string& value, const std::vector<StockCode>& members)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        Report(235, "Open file : " + path + " fail...");
        return;
    }
    int64_t start = 0;
    int64_t count = 0;
    if (!ParseRange(value, start, count) || start < 0 || count < 0 ||
        start + count > static_cast<int64_t>(members.size()))
        return;
    file.Write(&kBlockFileMagic, sizeof kBlockFileMagic);
    file.Write(members.data() + start, static_cast<UINT>(count * sizeof(StockCode)));
}

void ConvertBlocks(const std::string& iniPath, const std::string& dataPath, const std::string& folder)
{
    const std::string output = kx::WithTrailingSeparator(folder);
    const std::string definition = output + "block.def";
    if (!kx::CopyFilePath(iniPath, definition, false)) {
        Report(115, "Copy File : " + iniPath + " to " + definition + " Fail...");
        throw std::runtime_error("copy");
    }
    std::vector<StockCode> members;
    if (!ReadMembers(dataPath, members))
        throw std::runtime_error("data");
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, iniPath.c_str());
    for (const std::string& section : sections) {
        std::vector<std::string> keys;
        ReadProfileSectionNames(section.c_str(), keys, iniPath.c_str());
        for (const std::string& key : keys) {
            std::string value;
            if (!ReadProfileStringTo(section.c_str(), key.c_str(), value, iniPath.c_str())) {
                Report(200, "Read blocks " + key + " fail...");
                continue;
            }
            const std::string name = RenameQuotedKey(section, key, value, definition);
            WriteBlockFile(output + ToSafeFileComponent(name) + ".blk", value, members);
        }
    }
}

}  // namespace

int BlockConvertThreadProc(BlockConvertParams* params)
{
    if (!params)
        return 0;
    const std::string iniPath = params->iniPath;
    const std::string dataPath = params->dataPath;
    const std::string folder = params->outputFolder;
    const HWND window = params->notifyWindow;
    const UINT message = params->notifyMessage;
    params->started = 1;  // the starter may release the parameters from here on
    try {
        if (!kx::PathExists(iniPath) || !kx::PathExists(dataPath))
            return 0;
        EnsureDirectory(folder, true);
        std::vector<std::string> sections;
        if (!ReadProfileSectionNames(nullptr, sections, iniPath.c_str()) || sections.empty())
            return 0;
        ConvertBlocks(iniPath, dataPath, folder);
    } catch (const std::runtime_error&) {
        return 0;
    } catch (const std::exception&) {
        Report(275, "Block data file read fail...");
        return 0;
    }
    if (window)
        SendMessage(window, message, 2, 0);
    return 1;
}

void StartBlockConversion(const std::string& iniFile, const std::string& dataFile, const std::string& blockFolder)
{
    auto params = std::make_unique<BlockConvertParams>();
    params->iniPath = iniFile;
    params->dataPath = dataFile;
    params->outputFolder = blockFolder;
    if (CWnd* main = AfxGetMainWnd())
        params->notifyWindow = main->GetSafeHwnd();
    params->notifyMessage = g_msgDownloadKx;
    BlockConvertParams* shared = params.get();
    std::thread(BlockConvertThreadProc, shared).detach();
    while (shared->started == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
}
