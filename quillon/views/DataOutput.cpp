/*
 * Asks the user for an output file, settles whether text or a picture goes into it, and puts a
 * separate yes/no question before the write; the writing itself is left to the caller.
 */
#include "DataOutput.h"

#include <kxplat/FileDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

INT_PTR CDataOutput::DoModal()
{
    if (m_mode != kModePage && m_mode != kModePicture)
        return IDCANCEL;
    const bool pictureOnly = m_mode == kModePicture;
    CFileDialog dialog(FALSE, pictureOnly ? "bmp" : "txt", nullptr, OFN_HIDEREADONLY,
                       pictureOnly ? "图片文件(*.bmp)|*.bmp||" : "文本文件(*.txt)|*.txt|图片文件(*.bmp)|*.bmp||",
                       m_pParent);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    m_path = dialog.GetPathName();
    std::string extension = dialog.GetFileExt();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A typed extension outranks the chosen filter, which counts only when the name has none: in
    // page mode "a.BMP" under the text filter is a picture, while "a.csv" under the picture filter
    // is text.
    const bool picture =
        pictureOnly || extension == "bmp" || (extension.empty() && dialog.m_ofn.nFilterIndex == 2);
    m_format = picture ? kFormatPicture : kFormatText;
    return IDOK;
}

bool ConfirmOutputFile(HWND owner, const std::string& path)
{
    const char* question = kx::FileExists(path) ? "文件：%s已存在，确定要覆盖吗？" : "确定输出文件到：%s吗？";
    char text[1024];
    std::snprintf(text, sizeof(text), question, path.c_str());
    return ::MessageBox(owner, text, "确认提示", MB_YESNO | MB_ICONWARNING) == IDYES;
}
