// The "信息速递" prompt: a small window with a text; a click on the text opens
// the stored file in the information page.
#pragma once

#include <QuorBaseDialog.h>

#include <string>

class CDlgAutoInfoPrompt : public CQuorBaseDialog {
public:
    explicit CDlgAutoInfoPrompt(CWnd* parent);
    // Stores the text and the file a click opens and shows the window.
    void ShowPrompt(const std::string& text, const std::string& filePath, CWnd* window);
    // Hands the file to the active page frame ("Compile Drag Data" 4105).
    void OpenStoredFile();

    const std::string& PromptText() const { return m_text; }
    const std::string& PromptFile() const { return m_filePath; }

protected:
    void OnPromptClicked();
    DECLARE_MESSAGE_MAP()

private:
    std::string m_text;
    std::string m_filePath;
};

// With create, replaces a shown prompt by a new one; the prompt, or null.
CDlgAutoInfoPrompt* ShowAutoInfoPrompt(CWnd* parent, int create);
