// ShellExecute's "open" on QDesktopServices, limited to addresses and documents.
#include "kxplat/ShellOpen.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QProcess>
#include <QUrl>

#include <cctype>
#include <mutex>

#include "kxplat/FileSystem.h"
#include "kxplat/Text.h"

namespace {

// ShellExecute reports success by a value above 32.
constexpr INT_PTR kOpened = 33;

// One mutex guards all three replaceable hooks: the open handler, the program starter and the
// default application query.
std::mutex& HandlerMutex()
{
    static std::mutex mutex;
    return mutex;
}
KxDesktopOpenHandler& Handler()
{
    static KxDesktopOpenHandler handler;
    return handler;
}

bool OpenWithDesktop(const QUrl& url)
{
    // The handler is copied under the lock and called after its release, so it may itself call
    // KxSetDesktopOpenHandler without a deadlock, and replacing it meanwhile does not destroy the
    // copy in use.
    KxDesktopOpenHandler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    return handler ? handler(text) : QDesktopServices::openUrl(url);
}

bool IsWebScheme(const QString& scheme)
{
    static const char* const allowed[] = {"http", "https", "ftp", "mailto"};
    for (const char* s : allowed)
        if (scheme.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// "scheme:" of at least two letters (a drive letter "C:" is a path).
QString SchemeOf(const std::string& target)
{
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2)
        return {};
    // Any other character before the colon means that this is no scheme: "my file:1" has a space
    // and is treated as a path.
    for (size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
            return {};
    }
    return QString::fromStdString(target.substr(0, colon));
}

INT_PTR OpenTarget(const std::string& target)
{
    if (kx::EqualsNoCase(std::string_view(target).substr(0, 4), "www."))
        return OpenTarget("http://" + target);
    const QString scheme = SchemeOf(target);
    if (!scheme.isEmpty()) {
        if (!IsWebScheme(scheme))
            return SE_ERR_NOASSOC;
        // The target is in GBK while QString::fromStdString expects UTF-8. SchemeOf needs no such
        // step because it accepts only ASCII characters.
        const QUrl url(QString::fromStdString(kx::GbkToUtf8(target)), QUrl::TolerantMode);
        if (!url.isValid())
            return SE_ERR_NOASSOC;
        return OpenWithDesktop(url) ? kOpened : SE_ERR_NOASSOC;
    }
    const QFileInfo file(QString::fromStdString(kx::ResolveNativePath(target)));
    if (!file.exists())
        return SE_ERR_FNF;
    // A folder that can be entered also counts as executable, so isFile() is needed to let folders
    // through.
    if (file.isFile() && file.isExecutable())
        return SE_ERR_ACCESSDENIED;  // programs are never started from here
    return OpenWithDesktop(QUrl::fromLocalFile(file.absoluteFilePath())) ? kOpened : SE_ERR_NOASSOC;
}

}  // namespace

// The parent window, the parameters and the show command have no effect here.
INT_PTR ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR directory, int)
{
    if (!file || !*file)
        return SE_ERR_FNF;
    // No operation, "open" and "explore" all mean the same; another verb, such as "print", gives
    // SE_ERR_NOASSOC.
    const bool open = !operation || !*operation || kx::EqualsNoCase(operation, "open") ||
                      kx::EqualsNoCase(operation, "explore");
    if (!open)
        return SE_ERR_NOASSOC;
    // "a.txt" with the folder "C:\docs" becomes "C:\docs\a.txt"; a name with a scheme, a leading
    // separator or a drive letter stays as it is.
    std::string target = file;
    // A relative document name is taken in the given folder.
    if (directory && *directory && SchemeOf(target).isEmpty() && target.front() != '/' && target.front() != '\\' &&
        !(target.size() > 1 && target[1] == ':'))
        target = std::string(directory) + "\\" + target;
    return OpenTarget(target);
}

// Returns the handler that was set before, so a caller can put it back later. An empty handler
// restores opening through QDesktopServices.
KxDesktopOpenHandler KxSetDesktopOpenHandler(KxDesktopOpenHandler handler)
{
    std::lock_guard lock(HandlerMutex());
    KxDesktopOpenHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

namespace {

KxProgramStarter& ProgramStarter()
{
    static KxProgramStarter starter;
    return starter;
}

}  // namespace

// Unlike ShellExecute, this does start programs. The whole string is the program's path, so spaces
// do not split off arguments, and TRUE tells only that it was started, not how it ended.
BOOL KxStartProgram(const std::string& path)
{
    if (path.empty())
        return FALSE;
    KxProgramStarter starter;
    {
        std::lock_guard lock(HandlerMutex());
        starter = ProgramStarter();
    }
    // A starter that is set replaces the launch entirely and gets the path unresolved.
    if (starter)
        return starter(path) ? TRUE : FALSE;
    const QString program = QString::fromStdString(kx::ResolveNativePath(path));
    return QProcess::startDetached(program, {}) ? TRUE : FALSE;
}

KxProgramStarter KxSetProgramStarter(KxProgramStarter starter)
{
    std::lock_guard lock(HandlerMutex());
    KxProgramStarter previous = std::move(ProgramStarter());
    ProgramStarter() = std::move(starter);
    return previous;
}

namespace {

KxDefaultApplicationQuery& DefaultApplicationQuery()
{
    static KxDefaultApplicationQuery query;
    return query;
}

// A line "type=app.desktop;..." of a mimeapps.list, defaults.list or
// mimeinfo.cache section that names applications.
bool ListNamesApplication(const QString& file, const QString& mimeType)
{
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inSection = false;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith('[')) {
            // Entries under other headings, such as "[Removed Associations]", must not count as a
            // default.
            inSection = line == "[Default Applications]" || line == "[MIME Cache]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // An entry with nothing after the equals sign names no application.
        if (inSection && equals > 0 && line.left(equals).trimmed() == mimeType &&
            !line.mid(equals + 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Looks through the user's and the system's configuration folders, then the data folders, and
// stops at the first match. A list that cannot be opened counts as having no entry.
bool DesktopHasDefaultApplication(const QString& mimeType)
{
    QStringList files;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + "/mimeapps.list";
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        files << folder + "/applications/mimeapps.list" << folder + "/applications/defaults.list"
              << folder + "/applications/mimeinfo.cache";
    for (const QString& file : files)
        if (ListNamesApplication(file, mimeType))
            return true;
    return false;
}

}  // namespace

// Takes the extension without its dot: "pdf" is looked up as "file.pdf". MatchExtension goes by
// the name alone, so no such file has to exist.
bool KxHasDefaultApplication(const std::string& extension)
{
    if (extension.empty())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(
        "file." + QString::fromStdString(kx::GbkToUtf8(extension)), QMimeDatabase::MatchExtension);
    // The default type is what Qt returns for an extension it does not know.
    if (!type.isValid() || type.isDefault())
        return false;
    KxDefaultApplicationQuery query;
    {
        std::lock_guard lock(HandlerMutex());
        query = DefaultApplicationQuery();
    }
    // A query that is set receives the MIME type name, not the extension, and its answer replaces
    // the search of the lists.
    return query ? query(type.name().toStdString()) : DesktopHasDefaultApplication(type.name());
}

// Handing back the previous query lets a caller restore it; an empty one brings back the search of
// the desktop's lists.
KxDefaultApplicationQuery KxSetDefaultApplicationQuery(KxDefaultApplicationQuery query)
{
    std::lock_guard lock(HandlerMutex());
    KxDefaultApplicationQuery previous = std::move(DefaultApplicationQuery());
    DefaultApplicationQuery() = std::move(query);
    return previous;
}
