// The About dialog: either a picture ("Splash.bmp" of the settings folder)
// or the list of the program's modules with their versions.
#pragma once

#include <string>
#include <vector>

#include "QuorBaseDialog.h"
#include "kxplat/GdiObjects.h"

enum : UINT {
    kAboutPictureTemplate = 7108,
    kAboutVersionsTemplate = 26106,
    kAboutModuleList = 26107,
    kAboutTitle = 26108,
    kAboutRights = 26109,
    kAboutMail = 26110,
    kAboutWeb = 26111,
    kAboutVersionLabel = 26112,
};

class CVerInfoDlg : public CQuorBaseDialog {
public:
    explicit CVerInfoDlg(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CVerInfoDlg() override;

    BOOL OnInitDialog() override;
    // The module lines the list shows: the program file first, then the
    // libraries of its folder (format 1 lines of ListModuleVersions).
    static std::vector<std::string> ModuleLines(const std::string& strProgramPath);
    // A line as the list's two columns: "n、name(file)" and the version from
    // its fourth character on.
    static std::pair<std::string, std::string> RowOfLine(int nNumber, const std::string& strLine);

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    BOOL InitPicture();
    void InitVersions();
    bool IsPictureFace() const { return m_nTemplate == kAboutPictureTemplate; }

    UINT m_nTemplate;
    CBitmap m_bitmap;
    bool m_bHasPicture = false;
    CFont m_linkFont;
};

// Registers the dialog's templates and texts once.
void RegisterAboutResources();
