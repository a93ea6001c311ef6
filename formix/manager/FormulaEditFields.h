// What a compile in the formula source view takes from the editor dialog
// around it: the fields, the mode bits and the places it reports to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CGridCtrl;

class CFormulaEditFields {
public:
    // Mode bits of the editor.
    enum : int { kModeManager = 1, kModeLoaded = 2, kModeNew = 4, kModeHostRequest = 8 };

    // The password field as the compile finds it: left as it was, or a
    // confirmed text (empty: no password).
    struct PasswordEdit {
        bool touched = false;
        std::string text;
    };

    virtual ~CFormulaEditFields() = default;

    virtual std::string GetNameText() const = 0;
    // Focuses the name field with all of its text selected.
    virtual void SelectNameField() = 0;
    virtual std::string GetDescriptionText() const = 0;
    // None when the password field is missing or disabled.
    virtual std::optional<PasswordEdit> GetPasswordEdit() const = 0;
    virtual std::optional<std::string> GetNotesText() const = 0;
    virtual std::optional<std::string> GetWizardText() const = 0;
    virtual CGridCtrl* GetParamGrid() = 0;
    virtual void SelectResultTab(int tab) = 0;
    virtual void SetTitle(int kind, const std::string& name) = 0;

    int mode = 0;
    int kind = 1;
    std::string loadedName;
    bool subChart = false;   // chart position: the sub chart, else the main chart
    uint32_t flagWord = 0;   // the option bits live in the top byte
};
