#include "DataOutput.h"

#include <kxplat/FileDialog.h>

#include <algorithm>
#include <cctype>

INT_PTR CDataOutput::DoModal()
{
    if (m_mode != kModePage)
        return IDCANCEL;
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY, "文本文件(*.txt)|*.txt|图片文件(*.bmp)|*.bmp||",
                       m_pParent);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    m_path = dialog.GetPathName();
    std::string extension = dialog.GetFileExt();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool picture = extension == "bmp" || (extension.empty() && dialog.m_ofn.nFilterIndex == 2);
    m_format = picture ? kFormatPicture : kFormatText;
    return IDOK;
}
