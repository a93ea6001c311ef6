// The keyboard wizard's match list: commands, formulas and the host's stocks
// whose code, name or pinyin initials begin with the typed text, refilled by
// a search thread while the user types.
#pragma once

#include <KeyboardEntries.h>
#include <SharedRecords.h>

#include <kxplat/ListBox.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CExpressionMap;
class CGridInPlaceEdit;
class StockCodeInfo;

struct KeyboardCommand {
    std::string code;
    std::string name;
    int tag = 0;
    std::unique_ptr<PageItem> pageItem;  // only entries of KeyShortCut.ini
};

// Kinds of list lines, which also choose their text colour.
enum class KeyboardLineKind : uint16_t { Command = 0, Stock = 2, Formula = 3, PageCommand = 5 };

struct KeyboardLine {
    std::string text;
    KeyboardLineKind kind = KeyboardLineKind::Command;
    const void* item = nullptr;  // the stock, formula or command of the line
};

// The host's open request adding or removing one command of its own.
struct KeyboardHostCommand {
    std::string code;
    std::string name;  // without the "$" the list shows
    int32_t remove = 0;
};

// 0 when the key is a prefix of the stock's code (for market 0x1201 a key
// starting "00" matches its rest anywhere from the code's third character),
// name or pinyin initials; 1 otherwise.
int MatchStockEntry(const StockCodeInfo& stock, const std::string& upperKey);

class CKeyboardListBox : public CListBox {
public:
    static constexpr UINT kWizardCharMessage = WM_USER + 10;

    // settingFolder holds windowstyle.ini and KeyShortCut.ini.
    explicit CKeyboardListBox(const std::string& settingFolder);
    ~CKeyboardListBox() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // 1 when the text differs from the one searched (the search restarts).
    int SetSearchText(const std::string& text);
    void StopSearch();
    void AddOrRemoveCommand(std::string code, std::string name, bool remove, int tag);
    const KeyboardCommand* FindCommand(const std::string& code, const std::string& name) const;
    // kKeyboardListRequest replaces the stock slices; any other command adds
    // or removes a host command.
    void HandleRequest(int command, const KeyboardEntryList* slices, const KeyboardHostCommand* hostCommand);
    // The lines a full pass finds for a key (upper-cased by the caller).
    std::vector<KeyboardLine> FindMatches(const std::string& upperKey) const;
    // Makes the list show the matches of the text when the search has not
    // listed them all yet, so that a choice made at once takes the text as
    // typed; a text without matches leaves the list as it is.
    void ListMatchesOf(const std::string& text);
    // Sends the host what the chosen line stands for; savedText is the input
    // line's text when Enter was pressed there.
    void ChooseLine(const std::string& savedText, bool ctrlHeld);
    // Where the choice goes; the host window when none is set.
    void SetTarget(HWND target) { m_target = target; }
    void SetFormulaMap(const CExpressionMap* formulas) { m_formulas = formulas; }
    // The input line whose text saved on Enter decides a choice.
    void SetInputLine(CGridInPlaceEdit* input) { m_input = input; }
    // A pinned wizard stays open after a choice.
    void SetAlwaysShow(bool on) { m_alwaysShow = on; }
    void ClearLastMatched();
    CSize GetPreferredSize();

    const std::vector<std::unique_ptr<KeyboardCommand>>& Commands() const { return m_commands; }
    const std::vector<std::string>& ParamPrefixes() const { return m_paramPrefixes; }
    std::string LastMatchedText() const;
    static uint32_t LineColour(KeyboardLineKind kind);

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A search's step handed to the list's own thread.
    static constexpr UINT kResetLinesMessage = WM_USER + 11;
    static constexpr UINT kAddLineMessage = WM_USER + 12;
    static constexpr UINT kPassDoneMessage = WM_USER + 13;

    void ReadCommandFile(const std::string& settingFolder);
    void AddBuiltInCommands();
    void SearchLoop();
    // False when the pass was broken off.
    bool RunPass(const std::string& key, bool& added);
    bool PassBroken(size_t keyLength) const;
    std::string SearchText() const;
    // Holds the search until a running pass has broken off.
    void PauseAndWait();
    void AddLine(const KeyboardLine& line);
    void ResetLines(const std::string& key);
    bool IsParamText(const std::string& text) const;

    std::vector<std::unique_ptr<KeyboardCommand>> m_commands;
    KeyboardEntryList m_slices;
    const CExpressionMap* m_formulas = nullptr;
    std::atomic<int> m_pause{0};
    uint16_t m_groupMask = 0x10;
    std::vector<std::string> m_paramPrefixes;
    std::atomic<int> m_searchState{0};
    std::atomic<bool> m_passRunning{false};
    std::thread m_thread;
    mutable std::mutex m_textLock;
    std::string m_searchText;
    std::string m_lastMatched;
    std::vector<std::unique_ptr<KeyboardLine>> m_lineData;  // indexed by line
    // What the lines on show were listed for, and whether that pass ended;
    // both belong to the list's own thread.
    std::string m_listedKey;
    bool m_listedWhole = false;
    HWND m_target = nullptr;
    CGridInPlaceEdit* m_input = nullptr;
    bool m_alwaysShow = false;
};
