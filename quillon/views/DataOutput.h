// The data-output dialog: where a page is written and in which format.
#pragma once

#include <kxplat/Types.h>

#include <string>

class CWnd;

class CDataOutput {
public:
    // The page export: a save dialog whose file type chooses the format.
    static constexpr int kModePage = 7;
    // A page that is written only as a picture.
    static constexpr int kModePicture = 4;
    enum Format : int {
        kFormatText = 1,
        kFormatPicture = 2,
    };

    CDataOutput(int mode, CWnd* parent) : m_mode(mode), m_pParent(parent) {}
    // IDOK once a file was chosen, else IDCANCEL.
    INT_PTR DoModal();
    const std::string& GetPath() const { return m_path; }
    int GetFormat() const { return m_format; }

private:
    int m_mode;
    CWnd* m_pParent;
    std::string m_path;
    int m_format = kFormatText;
};

// Asks before a page is written to the path ("确认提示", Yes/No); true on Yes.
bool ConfirmOutputFile(HWND owner, const std::string& path);
