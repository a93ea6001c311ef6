/*
 * Brings up a dial-up line for a connect and offers to drop it afterwards. DialUpStep picks an
 * entry name, matches it against the phone book, lets the user edit the dial parameters and runs
 * the progress dialog, which starts the dialling and follows its notifications. These reach a
 * static callback that posts them through g_dialDialog to the dialog's own message handler. The
 * handle of the dialled line lives in g_dialConnection: non-zero after the progress dialog means
 * success, and OfferHangUp uses it later to end that line.
 */
#include "DialDialogs.h"

#include "CommletApp.h"
#include "CommletResources.h"
#include "SettingsAccess.h"

#include <IniProfile.h>
#include <TextTools.h>

#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <array>
#include <cstring>

namespace commlet {

namespace {

constexpr UINT kDialEventMessage = WM_USER + 777;
constexpr UINT_PTR kDialAnimationTimer = 1;
constexpr UINT kDialAnimationMs = 500;
constexpr int kLastDialFrame = 3;
constexpr int kDialFrameSize = 32;
constexpr COLORREF kDialFrameBack = RGB(192, 192, 192);
constexpr size_t kDialRoom = 10;

CDialProgressDlg* g_dialDialog = nullptr;
HRASCONN g_dialConnection = 0;

std::string TrimmedName(const std::string& text)
{
    // Strips blanks only, not tabs. For "  ab " first is 2 and the last non-blank is 3, so two
    // characters are kept; a text of blanks alone gives an empty name.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void PaintMinimisedIcon(CWnd& window)
{
    CPaintDC dc(&window);
    CRect client;
    window.GetClientRect(&client);
    dc.DrawIcon((client.Width() - kDialFrameSize + 1) / 2, (client.Height() - kDialFrameSize + 1) / 2,
                KxLoadIconResource(kIdIconDial));
}

// The entry the settings or the browser ask to dial; empty for none.
std::string WantedDialEntry(bool hostDataGiven, bool useBrowserSettings)
{
    const SiteCommonRecord& site = Site();
    // Host data overrides the site's browser flag. With host data and useBrowserSettings false the
    // result is empty, even when the site settings name an entry.
    const bool browser = hostDataGiven ? useBrowserSettings : site.useBrowserSettings != 0;
    if (browser) {
        int automaticDial = 0;
        std::string entry;
        return ReadBrowserDialup(automaticDial, entry) ? entry : std::string();
    }
    return !hostDataGiven && site.useDialUp ? RecordText(site.dialEntry) : std::string();
}

// The phone-book entry of that name as the phone book spells it; empty when none.
std::string PhoneBookEntry(const std::string& name)
{
    // Only the listed entry is trimmed here, so the name must come in trimmed already. The
    // untrimmed spelling is returned because ActiveConnection compares names exactly.
    for (const std::string& entry : ListDialEntries())
        if (kx::EqualsNoCase(TrimmedName(entry), name))
            return entry;
    return {};
}

// Gives 0 when the function is missing or fails. Callers only compare the result with
// kRasConnected, so a failed query counts as not connected.
uint32_t ConnectionState(HRASCONN connection)
{
    const auto getStatus = RasEntry<RasGetConnectStatusFn>(GetRasApi().getConnectStatus);
    RasConnStatus status{};
    status.size = sizeof status;
    return getStatus && getStatus(connection, &status) == 0 ? status.state : 0;
}

// Leaves the caller's handle variable as it is; whoever keeps the handle must zero it afterwards.
void HangUpConnection(HRASCONN connection)
{
    if (const auto hangUp = RasEntry<RasHangUpFn>(GetRasApi().hangUp))
        hangUp(connection);
}

// The active connection of the entry, 0 when none.
HRASCONN ActiveConnection(const std::string& entry)
{
    const auto enumConnections = RasEntry<RasEnumConnectionsFn>(GetRasApi().enumConnections);
    if (!enumConnections)
        return 0;
    std::array<RasConn, kDialRoom> connections{};
    // RAS reads the structure size from the first element only, and the size of the whole array
    // from bytes. More than ten connections make the call fail, which gives 0 as well.
    connections[0].size = sizeof(RasConn);
    uint32_t bytes = sizeof connections;
    uint32_t count = 0;
    if (enumConnections(connections.data(), &bytes, &count) != 0)
        return 0;
    for (uint32_t i = 0; i < count && i < kDialRoom; ++i)
        if (RecordText(connections[i].entryName) == entry)
            return connections[i].connection;
    return 0;
}

} // namespace

// ---------------------------------------------------------------- dial parameters

BEGIN_MESSAGE_MAP(CDialParamsDlg, CQuorBaseDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDialParamsDlg::CDialParamsDlg(RasDialParams& params, CWnd* parent)
    : CQuorBaseDialog(kIdDialogDialParams, parent), m_params(params)
{
    m_user = RecordText(params.userName);
    m_password = RecordText(params.password);
    m_phone = RecordText(params.phoneNumber);
    // An empty number is shown as a placeholder in angle brackets, which DoDataExchange recognises
    // by its "<" and does not store.
    if (m_phone.empty())
        m_phone = "<缺省号码>";
}

BOOL CDialParamsDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetDlgItemText(1000, RecordText(m_params.entryName).c_str());
    const HICON icon = KxLoadIconResource(kIdIconDial);
    SendMessage(WM_SETICON, 1, LPARAM(icon.id));
    SendMessage(WM_SETICON, 0, LPARAM(icon.id));
    return TRUE;
}

void CDialParamsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1002, m_user);
    DDX_Text(pDX, 1004, m_password);
    DDX_Text(pDX, 1006, m_phone);
    DDX_Check(pDX, 1009, m_savePassword);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The record belongs to the caller and is written only when the dialog saves, so a cancelled
    // dialog leaves it unchanged.
    SetRecordText(m_params.userName, m_user);
    SetRecordText(m_params.password, m_password);
    // With the placeholder still in place the record's number stays empty, and RAS then dials the
    // number stored in the phone-book entry.
    if (!m_phone.starts_with("<"))
        SetRecordText(m_params.phoneNumber, m_phone);
}

void CDialParamsDlg::OnPaint()
{
    if (IsIconic())
        PaintMinimisedIcon(*this);
    else
        CQuorBaseDialog::OnPaint();
}

// ---------------------------------------------------------------- dial progress

BEGIN_MESSAGE_MAP(CDialProgressDlg, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE(kDialEventMessage, &CDialProgressDlg::OnDialEvent)
END_MESSAGE_MAP()

CDialProgressDlg::CDialProgressDlg(const RasDialParams& params, HRASCONN* connection, CWnd* parent)
    : CQuorBaseDialog(kIdDialogDialProgress, parent), m_params(params), m_connection(connection)
{
}

CDialProgressDlg::~CDialProgressDlg()
{
    // The comparison keeps one dialog from clearing the pointer of another.
    if (g_dialDialog == this)
        g_dialDialog = nullptr;
}

BOOL CDialProgressDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    std::string caption;
    GetWindowText(caption);
    if (const size_t at = caption.find("%s"); at != std::string::npos)
        caption.replace(at, 2, RecordText(m_params.entryName));
    SetWindowText(caption.c_str());
    GetDlgItem(1000)->ShowWindow(SW_HIDE);
    const HICON icon = KxLoadIconResource(kIdIconDial);
    SendMessage(WM_SETICON, 1, LPARAM(icon.id));
    SendMessage(WM_SETICON, 0, LPARAM(icon.id));
    SetTimer(kDialAnimationTimer, kDialAnimationMs, nullptr);
    // Runs the first tick at once, moving the frame from -1 to 0, so that the picture does not
    // wait half a second.
    OnTimer(kDialAnimationTimer);
    // Must be set before dialling starts, since notifications may arrive before the dial call
    // returns and would be dropped without it.
    g_dialDialog = this;
    const auto dial = RasEntry<RasDialFn>(GetRasApi().dial);
    const uint32_t result = dial ? dial(nullptr, nullptr, &m_params, 0, &CDialProgressDlg::DialCallback, m_connection)
                                 : uint32_t(-1);
    // A dial call that fails outright, or is missing, takes the same path as a later error.
    // Posting it lets the dialog finish its initialisation before it is closed.
    if (result != 0)
        PostMessage(kDialEventMessage, WPARAM(-1), LPARAM(result));
    return TRUE;
}

// The callback gets no context argument, so g_dialDialog supplies the target. It only posts,
// leaving window work and the closing of the dialog to the dialog's message loop.
void CDialProgressDlg::DialCallback(uint32_t message, uint32_t state, uint32_t error)
{
    if (message == kRasDialEvent && g_dialDialog && g_dialDialog->m_hWnd)
        g_dialDialog->PostMessage(kDialEventMessage, WPARAM(state), LPARAM(error));
}

void CDialProgressDlg::OnTimer(UINT_PTR id)
{
    if (id != kDialAnimationTimer) {
        CQuorBaseDialog::OnTimer(id);
        return;
    }
    // The frame swings back and forth: 0, 1, 2, 3, 2, 1, 0. The step turns round at both ends,
    // which keeps the index within the four frame icons.
    m_frame += m_step;
    if (m_frame == 0)
        m_step = 1;
    else if (m_frame == kLastDialFrame)
        m_step = -1;
    if (CWnd* place = GetDlgItem(1055)) {
        CRect rect;
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        InvalidateRect(&rect, FALSE);
    }
}

void CDialProgressDlg::OnPaint()
{
    if (IsIconic()) {
        PaintMinimisedIcon(*this);
        return;
    }
    CPaintDC dc(this);
    CWnd* place = GetDlgItem(1055);
    if (!place || m_frame < 0)
        return;
    CRect rect;
    place->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The timer invalidates without erasing, so the previous frame has to be covered before the
    // next icon is drawn.
    dc.FillSolidRect(rect.left, rect.top, kDialFrameSize, kDialFrameSize, kDialFrameBack);
    dc.DrawIcon(rect.left, rect.top, KxLoadIconResource(kIdIconDialFrame0 + UINT(m_frame)));
}

void CDialProgressDlg::SetStatus(UINT stringId)
{
    std::string text;
    KxLoadString(stringId, text);
    SetDlgItemText(1053, text.c_str());
}

void CDialProgressDlg::HangUp()
{
    // Zeroing the handle makes a second call harmless and tells DialUpStep that there is no line.
    if (m_connection && *m_connection) {
        HangUpConnection(*m_connection);
        *m_connection = 0;
    }
}

LRESULT CDialProgressDlg::OnDialEvent(WPARAM state, LPARAM error)
{
    CommletResourceScope resources;
    // The error is tested before the state, because a failed dial call posts -1 as its state.
    // HangUp has already cleared the handle when OnCancel calls it again.
    if (error != 0) {
        SetStatus(kIdStringDisconnecting);
        HangUp();
        char text[257] = {};
        if (const auto errorText = RasEntry<RasGetErrorStringFn>(GetRasApi().getErrorString))
            errorText(uint32_t(error), text, sizeof text - 1);
        MessageBox(m_hWnd, text, "拨号网络", MB_ICONWARNING);
        OnCancel();
        return 0;
    }
    switch (uint32_t(state)) {
    case kRasOpenPort:
        SetStatus(kIdStringInitialising);
        break;
    case kRasConnectDevice:
        SetStatus(kIdStringDialling);
        break;
    case kRasAuthenticate:
    case kRasAuthenticated:
        SetStatus(kIdStringCheckingLogin);
        break;
    case kRasNetworkLogin:
        SetStatus(kIdStringNetworkLogin);
        break;
    case kRasConnected:
        // Set before the dialog ends, so that OnCancel would no longer hang up the finished line.
        m_connected = true;
        EndDialog(IDOK);
        break;
    case kRasDisconnected:
        OnCancel();
        break;
    default:
        break;
    }
    return 0;
}

void CDialProgressDlg::OnCancel()
{
    if (!m_connected)
        HangUp();
    EndDialog(IDCANCEL);
}

void CDialProgressDlg::OnDestroy()
{
    KillTimer(kDialAnimationTimer);
    // Notifications that arrive once the window is going find no dialog and are dropped.
    if (g_dialDialog == this)
        g_dialDialog = nullptr;
    CQuorBaseDialog::OnDestroy();
}

// ---------------------------------------------------------------- the connect path

bool AskHangUp(CWnd* parent)
{
    CommletResourceScope resources;
    CQuorBaseDialog question(kIdDialogHangUp, parent);
    return question.DoModal() == IDOK;
}

bool DialUpStep(bool hostDataGiven, bool useBrowserSettings)
{
    const std::string wanted = TrimmedName(WantedDialEntry(hostDataGiven, useBrowserSettings));
    // Having nothing to dial, or no dial function, is no failure: true lets the connect go on.
    if (wanted.empty() || !GetRasApi().dial)
        return true;
    const std::string entry = PhoneBookEntry(wanted);
    if (entry.empty())
        return true;
    if (const HRASCONN active = ActiveConnection(entry)) {
        if (ConnectionState(active) == kRasConnected)
            return true;
        // The entry has a connection that is not fully up; it is dropped before dialling anew.
        HangUpConnection(active);
    }
    CommletResourceScope resources;
    RasDialParams params{};
    params.size = sizeof params;
    SetRecordText(params.entryName, entry);
    int32_t hasPassword = 0;
    if (const auto getParams = RasEntry<RasGetEntryDialParamsFn>(GetRasApi().getEntryDialParams))
        getParams(nullptr, &params, &hasPassword);
    CDialParamsDlg parameters(params);
    if (parameters.DoModal() != IDOK)
        return false;
    // An earlier line is given up only after the user confirms. The handle must be 0 before
    // dialling, as RAS expects and as the final test relies on.
    if (g_dialConnection) {
        HangUpConnection(g_dialConnection);
        g_dialConnection = 0;
    }
    if (const auto setParams = RasEntry<RasSetEntryDialParamsFn>(GetRasApi().setEntryDialParams))
        setParams(nullptr, &params, parameters.m_savePassword ? 0 : 1);
    // The last argument above is RAS's "remove password" flag, hence the inverted choice. The
    // progress dialog works on its own copy of the parameters but writes the handle straight into
    // g_dialConnection.
    CDialProgressDlg progress(params, &g_dialConnection);
    progress.DoModal();
    // The handle decides, not the dialog's result: an error or a cancel zeroes it, while a
    // completed connection leaves it set.
    return g_dialConnection != 0;
}

void OfferHangUp()
{
    // The question appears only while a line dialled here is still up. If the user declines, the
    // handle is kept, so a later call can ask again.
    if (g_dialConnection && ConnectionState(g_dialConnection) == kRasConnected && AskHangUp()) {
        HangUpConnection(g_dialConnection);
        g_dialConnection = 0;
    }
}

} // namespace commlet
