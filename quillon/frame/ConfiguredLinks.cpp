#include "ConfiguredLinks.h"

#include "FormixModule.h"
#include "PageFrame.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <DlgAddExpPro.h>
#include <ExchangeRecords.h>
#include <InfoHelpers.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <KxView.h>
#include <LocalSessionHandle.h>
#include <MarketRecords.h>
#include <OutDataPlugin.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>

#include <dirent.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>

extern char** environ;

namespace {

constexpr uint16_t kLinkInfoRequestType = 1282;
constexpr INT_PTR kProgramAlreadyRunning = 33;
constexpr int kCompileDragDataLink = 4105;
constexpr int kCompileDragDataLinkNoBar = 4115;
constexpr int kCompileDragDataFormula = 4099;
constexpr int32_t kSelectFormulaRequest = 2304;
constexpr int kInfoMineListKind = 45;
// The cut page's command that shows its security's K-line page.
constexpr UINT kTechAnalysisCommand = 30222;

std::vector<std::string> SplitLink(const std::string& link)
{
    std::vector<std::string> fields;
    SplitString(link, ";", fields);
    return fields;
}

std::string FieldOrEmpty(const std::vector<std::string>& fields, size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

void SendLinkInfoRequest(CPageFrame& frame, const std::string& itemName, const std::string& section,
                         const std::string& treeFile)
{
    const std::vector<uint8_t> request =
        BuildInfoRequest(nullptr, uint8_t(AdvanceRequestSerial(1)), kLinkInfoRequestType, "%s特色资讯路径", 0,
                         nullptr, itemName, section, treeFile);
    if (!request.empty())
        frame.SendDataRequest(request.data(), static_cast<int>(request.size()), 1, 0);
}

void SendLinkDragData(CPageFrame& frame, int kind, int command, const std::string& text)
{
    DragDataRecord record;
    record.command = command;
    record.SetText(text);
    frame.SendMessage(g_msgCompileDragData, WPARAM(kind), reinterpret_cast<LPARAM>(&record));
}

std::string ReplaceEvery(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// "\folder\" and "name.ext" of a backslash-form path (either separator).
void SplitFolderAndName(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

bool IsRootedPath(const std::string& path)
{
    return HasDrive(path) || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string BaseNameOf(const std::string& path)
{
    std::string folder, name;
    SplitFolderAndName(path, folder, name);
    return name;
}

std::string StemOfProgram(const std::string& name)
{
    const std::string lower = kx::ToLowerAscii(name);
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".exe") == 0 ? lower.substr(0, lower.size() - 4)
                                                                                : lower;
}

// A process that runs the program of that file name, exactly by base name
// (a ".exe" file matches its stem, as programs are named here).
bool IsProgramRunning(const std::string& file)
{
    const std::string wanted = StemOfProgram(BaseNameOf(file));
    for (const RunningProcess& process : CurrentProgramSeams().listProcesses())
        if (StemOfProgram(process.executable) == wanted)
            return true;
    return false;
}

std::vector<RunningProcess> ListProcProcesses()
{
    std::vector<RunningProcess> processes;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return processes;
    while (dirent* entry = readdir(proc.get())) {
        const int id = std::atoi(entry->d_name);
        if (id <= 0)
            continue;
        char target[4096];
        const std::string link = std::string("/proc/") + entry->d_name + "/exe";
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        std::string executable = target;
        executable = executable.substr(executable.find_last_of('/') + 1);
        processes.push_back({id, executable});
    }
    return processes;
}

// Starts the program directly, never through a shell; its parameters are
// split at blanks.
INT_PTR SpawnProgram(const std::string& path, const std::string& parameters, const std::string& folder)
{
    std::vector<std::string> words{path};
    std::istringstream split(parameters);
    for (std::string word; split >> word;)
        words.push_back(word);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? SE_ERR_FNF : kProgramAlreadyRunning;
}

std::map<std::string, std::unique_ptr<CExternDataDll>>& LoadedModules()
{
    static std::map<std::string, std::unique_ptr<CExternDataDll>> modules;
    return modules;
}

std::unique_ptr<CExternDataDll>& InfoDllModule()
{
    static std::unique_ptr<CExternDataDll> module;
    return module;
}

INT_PTR AskInformationModule(const std::string& file, const std::string& parameters, const std::string& argument)
{
    CExternDataDll* module = GetOrLoadModule(BaseNameOf(file));
    if (parameters.empty() || argument.empty() || !module)
        return 0;
    ExternDataBuffer buffer{};
    buffer.Init(true);
    buffer.SetText(parameters);
    const INT_PTR result = module->GetOutData(&buffer, nullptr, std::atoi(argument.c_str()));
    buffer.Free();
    return result;
}

void RunTradingLink(const std::vector<std::string>& fields, LinkSource source)
{
    ExternalProgramEntry entry;
    entry.title = FieldOrEmpty(fields, 0);
    entry.command = FieldOrEmpty(fields, 2);
    entry.parameters = FieldOrEmpty(fields, 3);
    entry.identification = FieldOrEmpty(fields, 4);
    entry.startFolder = FieldOrEmpty(fields, 5);
    entry.flags = std::atoi(FieldOrEmpty(fields, 6).c_str());
    if (!IsRootedPath(entry.command)) {
        std::string folder, name;
        SplitFolderAndName(entry.command, folder, name);
        if (!folder.empty())
            folder.pop_back();
        entry.startFolder = GetAppPath() + folder;
        entry.command = entry.startFolder + (folder.empty() ? "" : "\\") + name;
    }
    if (entry.IsValid())
        RunExternalProgram(entry.command, entry.parameters, entry.startFolder, entry.identification, source);
}

void RunFormulaLink(CPageFrame& frame, const std::vector<std::string>& fields)
{
    CWnd* cutPage = frame.GetCurrentCutPage();
    if (!cutPage || !::IsWindow(cutPage->m_hWnd))
        return;
    if (const StockCodeInfo* stock = frame.GetCurrentStock())
        if (stock->code.GetCodeString() == "000001" && stock->GetName().empty())
            return;
    auto* page = dynamic_cast<CKxView*>(cutPage);
    const int kind = page ? page->GetPageKind(nullptr) : 0;
    if (kind != kPageKindKLine && kind != kPageKindIndexKLine)
        cutPage->SendMessage(WM_COMMAND, kTechAnalysisCommand, 0);
    if (fields.size() < 3) {
        if (g_formixModule)
            g_formixModule->OpenCompile(frame.m_hWnd, nullptr, 0);
        return;
    }
    const std::string& target = fields[2];
    if (target == "Tech") {
        if (CExpression* formula = g_formixModule ? g_formixModule->FindExpression(fields[0].c_str()) : nullptr)
            frame.SendMessage(g_msgCompileDragData, kCompileDragDataFormula, reinterpret_cast<LPARAM>(formula));
    } else if (target == "Select") {
        std::string name = fields[0];
        ExpressRequest request(kSelectFormulaRequest);
        request.pObject = name.data();
        CallOpenExpress(0, &request);
    }
}

// The address of a web link with the login and the security filled in as
// plain text; the password only goes to an encrypted address.
std::string CompleteServiceAddress(CPageFrame& frame, const std::string& target)
{
    const CCommConnection* quote = GetCommDataManager().GetConnection(1);
    const std::string user = quote ? RecordText(quote->Params().user) : std::string();
    std::string address = ReplaceEvery(target, "%%USER", user);
    if (address.find("%s") != std::string::npos)
        if (const StockCodeInfo* stock = frame.GetCurrentStock())
            address = ReplaceEvery(address, "%s", stock->code.GetCodeString());
    const bool encrypted = kx::ToLowerAscii(address.substr(0, 8)) == "https://";
    const std::string password = encrypted && quote ? RecordText(quote->Params().password) : std::string();
    return ReplaceEvery(address, "%%PASSWORD", password);
}

}  // namespace

int GetLinkType(const std::string& keyword)
{
    static const char* const kKeywords[] = {"url", "urlie", "txt", "xiadan", "urlnotBar"};
    for (int i = 0; i < 5; ++i)
        if (kx::EqualsNoCase(keyword, kKeywords[i]))
            return i + 1;
    return kLinkOther;
}

bool IsInsideProgramFolder(const std::string& path)
{
    if (IsRootedPath(path) || path.find(':') != std::string::npos)
        return false;
    std::vector<std::string> parts;
    SplitString(ReplaceEvery(path, "/", "\\"), "\\", parts);
    for (const std::string& part : parts)
        if (TrimBlanks(part) == "..")
            return false;
    return true;
}

// The link goes to the active page, whichever frame's menu carried it.
void OpenConfiguredLink(CPageFrame*, const std::string& link, const std::string& itemName,
                        const std::string& section, LinkSource source)
{
    CPageFrame* active = GetActiveChildFrame(nullptr);
    if (!active)
        return;
    const std::vector<std::string> fields = SplitLink(link);
    const std::string keyword = FieldOrEmpty(fields, 1);
    const int type = GetLinkType(keyword);
    if (kx::EqualsNoCase(keyword, "EXE")) {
        RunExternalProgram(GetAppPath() + fields[0], {}, {}, {}, source);
    } else if (kx::EqualsNoCase(keyword, "Extern")) {
        std::string folder, name;
        SplitFolderAndName(fields[0], folder, name);
        if (HasDrive(folder))
            folder.erase(0, 2);
        folder.erase(0, folder.find_first_not_of("\\/"));  // the drive's root goes with it
        RunExternalProgram(GetAppPath() + folder + name, {}, {}, {}, source);
    } else if (fields.size() < 2 || type == kLinkOther) {
        SendLinkInfoRequest(*active, itemName, section, "InfoTree.ini");
    } else if (type == kLinkTrading) {
        RunTradingLink(fields, source);
    } else if (type == kLinkText) {
        SendLinkDragData(*active, kCompileDragDataLink, kLinkText, fields[0]);
        SendLinkInfoRequest(*active, itemName, section, "InfoTree.ini");
    } else {
        SendLinkDragData(*active, type == kLinkUrlNoBar ? kCompileDragDataLinkNoBar : kCompileDragDataLink, type,
                         fields[0]);
    }
}

void OpenServiceLink(CPageFrame* frame, const std::string& link, const std::string& itemName,
                     const std::string& section)
{
    const std::vector<std::string> fields = SplitLink(link);
    if (fields.size() < 2)
        return;
    CPageFrame* active = GetActiveChildFrame(nullptr);
    if (!active)
        return;
    const std::string& keyword = fields[1];
    if (const int type = GetLinkType(keyword); type != kLinkOther) {
        SendLinkDragData(*active, kCompileDragDataLink, type, CompleteServiceAddress(*active, fields[0]));
    } else if (keyword == "express") {
        RunFormulaLink(*active, fields);
    } else if (keyword == "info") {
        ShowCollectedCommentary(frame, fields[0], "没有发现任何<" + itemName + ">数据!");
    } else {
        SendLinkInfoRequest(*active, itemName, section, "ServiceTree.ini");
    }
}

void ShowCollectedCommentary(CWnd* owner, const std::string& folderName, const std::string& noneFound)
{
    if (LocalSessionHandle() == 0)
        return;
    const ServiceLinkSeams& seams = CurrentServiceLinkSeams();
    std::vector<uint8_t> records;
    const std::vector<std::string> names = seams.commentaryNames ? seams.commentaryNames() : std::vector<std::string>();
    for (const std::string& name : names) {
        // Both names come from the server: each must stay one file name.
        if (!IsSafeFileName(name) || !IsSafeFileName(folderName))
            continue;
        const std::string path = GetFavoritesPath(folderName) + name + ".fav";
        for (const InfoMarkRecord& record : LoadRecordFile520(path)) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
            records.insert(records.end(), bytes, bytes + sizeof record);
        }
    }
    if (!records.empty()) {
        if (seams.showInfoMineBrowser)
            seams.showInfoMineBrowser(records, static_cast<int>(records.size() / kInfoMarkRecordSize), "实时解盘",
                                      kInfoMineListKind);
        return;
    }
    MessageBox(owner ? owner->m_hWnd : HWND(), noneFound.c_str(), "提示", MB_OK | MB_ICONWARNING);
}

INT_PTR RunExternalProgram(const std::string& fileText, const std::string& parameters, const std::string& folder,
                           const std::string& moduleArgument, LinkSource source)
{
    const std::string file = TrimBlanks(fileText);
    if (file.empty())
        return 0;
    const std::string relative = file.rfind(GetAppPath(), 0) == 0 ? file.substr(GetAppPath().size()) : file;
    if (source == LinkSource::Server && (relative.size() == file.size() || !IsInsideProgramFolder(relative))) {
        WriteRunLog("外部程序不在程序目录内,未运行: " + file);
        return 0;
    }
    const size_t dot = file.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
    if (kx::EqualsNoCase(extension, "dll"))
        return AskInformationModule(relative, parameters, moduleArgument);
    if (IsProgramRunning(file))
        return kProgramAlreadyRunning;
    return CurrentProgramSeams().startProgram(kx::ResolveNativePath(file), parameters,
                                              folder.empty() ? std::string() : kx::ResolveNativePath(folder));
}

CExternDataDll* GetOrLoadModule(const std::string& fileName)
{
    auto& modules = LoadedModules();
    const std::string key = kx::ToLowerAscii(fileName);
    auto found = modules.find(key);
    if (found == modules.end())
        found = modules.emplace(key, std::make_unique<CExternDataDll>(fileName)).first;
    return found->second.get();
}

void FreeLoadedModules()
{
    LoadedModules().clear();
    InfoDllModule().reset();
}

CExternDataDll* GetInfoDllModule()
{
    std::unique_ptr<CExternDataDll>& module = InfoDllModule();
    if (!module)
        module = std::make_unique<CExternDataDll>("infoDll.dll");
    return module.get();
}

ProgramSeams DefaultProgramSeams() { return {ListProcProcesses, SpawnProgram}; }

ProgramSeams& CurrentProgramSeams()
{
    static ProgramSeams seams = DefaultProgramSeams();
    return seams;
}

namespace {

// The commentary sources the server's login answer wrote: in its
// "实时解盘-<type>" sections of serversetting.ini each key is a source id
// and the first ";" part of its value the source's name.
std::vector<std::string> ServerCommentaryNames()
{
    const std::string file = GetSysPath(SysPathSetting) + "serversetting.ini";
    std::vector<std::string> sections, names;
    ReadProfileSectionNames(nullptr, sections, file.c_str());
    for (const std::string& section : sections) {
        if (section.rfind(kCommentaryKeyName, 0) != 0)
            continue;
        std::vector<std::string> values;
        ReadSectionValues(section.c_str(), values, file.c_str());
        for (const std::string& value : values)
            if (std::string name = TrimBlanks(std::string_view(value).substr(0, value.find(';'))); !name.empty())
                names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

ServiceLinkSeams& CurrentServiceLinkSeams()
{
    static ServiceLinkSeams seams = [] {
        ServiceLinkSeams defaults;
        defaults.commentaryNames = ServerCommentaryNames;
        return defaults;
    }();
    return seams;
}
