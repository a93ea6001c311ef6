// The page "外部程序": the outside programs the user starts from the menu
// (typically a trading client), stored in the application profile under
// their titles; the command ids 29112 + n start the entry at position n.
// Also the publication of the main window for such a trading client.
#pragma once

#include <KxPropertyPageBase.h>

#include <kxplat/ListBox.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMenu;

struct ExternalProgramEntry {
    // Bits 0x30: the command is not a ".dll"; bit 2: not offered in the menu.
    static constexpr int32_t kNotDll = 0x30;
    static constexpr int32_t kHiddenFromMenu = 0x4;

    int32_t flags = kNotDll;
    std::string title = "[无标题]";
    std::string command = "无";
    std::string parameters = "无";
    std::string identification = "无";
    std::string startFolder;

    // Fills empty fields and derives the start folder from a full command path.
    void Normalise();
    bool IsValid() const;
    // Bits 0x30 follow whether the command names a ".dll".
    void UpdateDllFlags();
};

// The first command id of the entries and the number of entries.
constexpr UINT kFirstExternalProgramCommand = 29112;
constexpr int kMaxExternalPrograms = 11;
constexpr int kExternalProgramMenuItems = 10;

// The entry stored under the key; its title, or empty with fewer than two fields.
std::string ReadExternalProgram(const std::string& key, ExternalProgramEntry& entry);
// The entry of a command id 29112-29122 (the n-th stored entry); empty for others.
std::string GetExternalProgramTitle(UINT commandId, ExternalProgramEntry& entry);
// Appends the entries offered in the menu (29112-29121); their number.
int BuildExternalProgramMenu(CMenu* menu);
// Writes the list (normalised, valid entries only) in order into both sections.
void SaveExternalPrograms(std::vector<ExternalProgramEntry> entries);
// Publishes the main window for an outside trading client; 1 when the title was written.
int PublishClientWindow(const std::string& title);

class CDlgAddExpPro : public CKxPropertyPageBase {
public:
    explicit CDlgAddExpPro(CWnd* pParent = nullptr);
    ~CDlgAddExpPro() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // What "浏览(&B)" does with a chosen file.
    void TakeChosenPath(std::string path);
    std::vector<ExternalProgramEntry> Entries() const;

    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelectionChanged();
    void OnEditChanged();
    void OnAdd();
    void OnDelete();
    void OnUp() { Swap(-1); }
    void OnDown() { Swap(1); }
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    ExternalProgramEntry* Current() const;
    ExternalProgramEntry* EntryAt(int line) const;
    void StoreEdits();
    void ShowEntry(const ExternalProgramEntry* entry);
    void SetLine(int line, ExternalProgramEntry* entry);
    void Swap(int step);
    void FocusTitle();

    std::vector<std::unique_ptr<ExternalProgramEntry>> m_entries;
    bool m_showing = false;  // the edits are being filled: no change handling
};
