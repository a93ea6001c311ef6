// File open and save dialogs on QFileDialog.
#include "kxplat/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include "CommonDialogRun.h"
#include "kxplat/Text.h"

namespace {

// "描述|*.txt;*.csv|全部|*.*||" to Qt's "描述 (*.txt *.csv);;全部 (*.*)".
QStringList QtFilters(const std::string& filter)
{
    // The fields come in pairs of description and patterns. The example above splits into six
    // parts: two full pairs and then two empty ones from the closing "||", so the loop stops at
    // index 4. The bound i + 1 also drops a last description that has no patterns after it.
    QStringList parts = kx::dialogs::ToQt(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

// Offset of the first character after the last separator, or 0 when there is none. A path that
// ends in a separator yields its own length, so the name part is then empty.
size_t NameStart(const std::string& path)
{
    const size_t slash = kx::ReverseFindSeparator(path);
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

// Null strings are stored as empty ones, because a std::string must not be built from a null
// pointer.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : ""),
      m_fileName(lpszFileName ? lpszFileName : ""), m_filter(lpszFilter ? lpszFilter : "")
{
    m_ofn.Flags = dwFlags;
}

// The hook gets the first chance to answer, and the Qt dialog runs only when it declines. Both
// routes leave their choice in the request and meet at the checks below, so m_paths and m_fileName
// change only after an accepted answer with at least one path.
INT_PTR CFileDialog::DoModal()
{
    KxCommonDialogRequest request;
    request.kind = m_bOpenFileDialog ? KxCommonDialogKind::FileOpen : KxCommonDialogKind::FileSave;
    request.owner = m_ofn.hwndOwner ? m_ofn.hwndOwner : OwnerHwnd();
    request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
    request.filter = m_filter;
    request.defaultExtension = m_defExt;
    request.path = m_fileName;
    int answer = IDCANCEL;
    if (!kx::dialogs::AskHook(request, &answer)) {
        QFileDialog dialog;
        dialog.setWindowTitle(kx::dialogs::ToQt(request.title));
        dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        if (m_bOpenFileDialog)
            dialog.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                    : QFileDialog::ExistingFile);
        // Qt asks before overwriting by default, so a missing flag has to switch the question off.
        if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = QtFilters(m_filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // nFilterIndex counts from 1. Zero or a number past the list leaves Qt's own selection
            // in place.
            if (m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= DWORD(filters.size()))
                dialog.selectNameFilter(filters[qsizetype(m_ofn.nFilterIndex - 1)]);
        }
        if (!m_defExt.empty())
            dialog.setDefaultSuffix(kx::dialogs::ToQt(m_defExt));
        if (m_ofn.lpstrInitialDir)
            dialog.setDirectory(kx::dialogs::PathToQt(m_ofn.lpstrInitialDir));
        if (!m_fileName.empty())
            dialog.selectFile(kx::dialogs::PathToQt(m_fileName));
        if (kx::dialogs::RunModal(dialog, request.owner) != QDialog::Accepted)
            return IDCANCEL;
        for (const QString& file : dialog.selectedFiles())
            request.paths.push_back(kx::dialogs::PathFromQt(file));
        // indexOf gives -1 for an unknown filter, which becomes 0 here, while the first filter
        // becomes 1.
        m_ofn.nFilterIndex = DWORD(filters.indexOf(dialog.selectedNameFilter()) + 1);
        answer = IDOK;
    }
    if (answer != IDOK)
        return IDCANCEL;
    // An answer may fill only the single path. That field was preset to m_fileName, so accepting
    // without touching it confirms the initial name.
    if (request.paths.empty() && !request.path.empty())
        request.paths.push_back(request.path);
    if (request.paths.empty())
        return IDCANCEL;
    m_paths = std::move(request.paths);
    // Must be set before the extension test, since GetFileExt reads m_fileName. With default
    // "txt", "report" becomes "report.txt" in both members.
    m_fileName = m_paths.front();
    // A saved file without an extension gets the default one.
    if (!m_bOpenFileDialog && !m_defExt.empty() && GetFileExt().empty())
        m_paths.front() = m_fileName = m_fileName + "." + m_defExt;
    return IDOK;
}

std::string CFileDialog::GetPathName() const { return m_fileName; }

std::string CFileDialog::GetFileName() const { return m_fileName.substr(NameStart(m_fileName)); }

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    // Searching the name alone keeps a dot in a folder from counting: "C:\a.b\file" has no
    // extension.
    const size_t dot = kx::ReverseFindChar(name, '.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    const size_t dot = kx::ReverseFindChar(name, '.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CFileDialog::GetFolderPath() const
{
    const size_t start = NameStart(m_fileName);
    // Drops the separator as well, so "C:\docs\a.txt" gives "C:\docs".
    return start == 0 ? std::string() : m_fileName.substr(0, start - 1);
}
