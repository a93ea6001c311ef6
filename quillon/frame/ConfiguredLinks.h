// Configured links of the information and service menus: a text of fields
// separated by ";" whose second field says what the item does (open a web
// page, show a text, start the trading client, run a program, ask the server
// for information, open a formula), and the outside programs and information
// modules such links start.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CExternDataDll;
class CPageFrame;
class CWnd;

enum LinkType : int { kLinkOther = 0, kLinkUrl = 1, kLinkUrlIe = 2, kLinkText = 3, kLinkTrading = 4, kLinkUrlNoBar = 5 };
// "url", "urlie", "txt", "xiadan", "urlnotBar" in any case; 0 for others.
int GetLinkType(const std::string& keyword);

// Who wrote the link. The information and service trees and the external
// links come from the server's answers: their programs run only from inside
// the program folder. Only the user's own trading entries may name a program
// anywhere.
enum class LinkSource { Server, UserSettings };

// The link of an information-tree item, carried out through the active page frame.
void OpenConfiguredLink(CPageFrame* frame, const std::string& link, const std::string& itemName,
                        const std::string& section, LinkSource source = LinkSource::Server);
// The link of a service-tree item.
void OpenServiceLink(CPageFrame* frame, const std::string& link, const std::string& itemName,
                     const std::string& section);

// A ".dll" file asks its information module for content; any other file is
// started as a program unless one of that name runs (33). 0 for an empty
// file, a refused path or a module that gives nothing.
INT_PTR RunExternalProgram(const std::string& file, const std::string& parameters, const std::string& folder,
                           const std::string& moduleArgument, LinkSource source);

// Whether a path from the server stays inside the program folder: no drive,
// no rooted path, no ".." component.
bool IsInsideProgramFolder(const std::string& path);

// The information modules by file name, loaded on first use and freed at exit.
CExternDataDll* GetOrLoadModule(const std::string& fileName);
void FreeLoadedModules();
// The module the chart pages ask for their information marks.
CExternDataDll* GetInfoDllModule();

struct RunningProcess {
    int32_t id = 0;
    std::string executable;  // the program file's base name
};
// What starting programs rests on; tests replace it.
struct ProgramSeams {
    std::function<std::vector<RunningProcess>()> listProcesses;
    // (native program path, parameters, native working folder) -> above 32 when started.
    std::function<INT_PTR(const std::string& path, const std::string& parameters, const std::string& folder)>
        startProgram;
};
ProgramSeams DefaultProgramSeams();
ProgramSeams& CurrentProgramSeams();

// What the service links ask of the cut page and of the information service
// built elsewhere; an empty slot is a step that is skipped.
struct ServiceLinkSeams {
    // The commentary sources the server set (names of the ".fav" files).
    std::function<std::vector<std::string>()> commentaryNames;
    // The information-mine browser: (records, count, title, list kind).
    std::function<void(const std::vector<uint8_t>& records, int count, const std::string& title, int kind)>
        showInfoMineBrowser;
};
ServiceLinkSeams& CurrentServiceLinkSeams();

// The 520-byte records of every "<folder>\<name>.fav" for the commentary
// names, in order, shown in the information-mine browser; without any, the
// message noneFound. Without a local data session nothing happens.
void ShowCollectedCommentary(CWnd* owner, const std::string& folderName, const std::string& noneFound);
