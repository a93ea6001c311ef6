// What the settings sheet and its pages need of the shell, the session and
// the formula library, which are built above this folder. The shell fills
// the slots at start-up; an empty slot is a step that is skipped (an empty
// prompt answers as a cancel).
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CExpression;
struct ExpressRequest;
class CWnd;

struct SettingsSheetServices {
    // Every page frame takes the changed display settings over.
    std::function<void()> refreshAllFrames;
    // The main frame applies the system options (quick-hide hot key, tip
    // lines and wait, the page-turn timer).
    std::function<void()> applySystemOptions;
    // The shell's cached colours and brushes after a colour change.
    std::function<void()> updateShellColours;
    // The one-line input dialog; empty when cancelled.
    std::function<std::string(const std::string& title, const std::string& prompt,
                              const std::vector<std::string>* namesInUse)>
        promptInputText;
    // The formula library's "Compile Drag Data" notice with the formula.
    std::function<void(WPARAM code, CExpression* formula)> notifyFormulaLibrary;
    // The formula library's open request of the type.
    std::function<void(int type, ExpressRequest* request)> callOpenExpress;
    // The formula library's picker over the formula kinds of the mask; the
    // chosen formula, or null.
    std::function<CExpression*(uint32_t kindMask)> pickFormula;

    static SettingsSheetServices& Get();
};

// The steps above through their slots.
void RefreshSettingsFrames();
std::string PromptSettingsName(const std::string& title, const std::string& prompt,
                               const std::vector<std::string>* namesInUse);
// The current server of the caller id's market class in the communication
// settings; "未知" when there is none.
std::string GetServerNameOfCaller(int callerId);
