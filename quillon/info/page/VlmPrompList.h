// The list of stored information prompts ("信息列表"): the prompts of
// PrompList.dat, newest first; a double click opens a prompt's item in the
// information-tree page after the grade check.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The 340-byte prompt record as the prompt window stores it.
struct PromptRecord {
    static constexpr size_t kSize = 340;
    std::array<uint8_t, kSize> bytes{};

    int32_t EntryIndex() const;
    std::string FilePath() const;
    int32_t Date() const;
    int32_t Time() const;
    std::string Title() const;
    int32_t Grade() const;
    // "2024年01月02日09:05:07  " and the title.
    std::string ListText() const;
    // The file name of the path without folder and extension.
    std::string ItemName() const;
};

// The prompts of the file: slots LIST-1 down to 0, then (a wrapped ring)
// LISTCOUNT-1 down to LIST; empty slots are skipped.
std::vector<PromptRecord> ReadPromptFile(const std::string& path);
// PrompList.dat of the logged-in site; "" without one.
std::string PromptFilePath();

class CVlmPrompList : public CQuorBaseDialog {
public:
    static constexpr UINT IDD = 10293;
    static constexpr UINT kListId = 10427;
    static constexpr UINT kPromptImages = 31000;

    explicit CVlmPrompList(CWnd* pParent = nullptr);
    ~CVlmPrompList() override;
    BOOL OnInitDialog() override;
    void LoadPrompts();
    // Opens the prompt of the list's selection mark.
    void OpenSelectedPrompt();

    CQuorListCtrlBase m_list;

protected:
    afx_msg void OnDblClkList(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyListLook();

    CImageList m_images;
    std::vector<std::unique_ptr<PromptRecord>> m_records;
};
