// The data-processing centre "数据处理中心": one quote connection serving
// other windows of the host. It subscribes real-time quotes, lists the codes
// of a market and fetches data files for them, and hands the results over as
// exchange files announced by "QUOR Comm Data".
#pragma once

#include <QuorBaseDialog.h>

#include <CommConnection.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommDataManager;
class StockCodeInfo;

namespace commlet {

// Request types of the centre, and the events its windows are told.
enum : uint32_t {
    kCenterQuotes = 0x100001,
    kCenterCodeList = 0x100002,
    kCenterRegister = 0x100003,
    kCenterUnregister = 0x100004,
    kCenterShutDown = 0x100005,
    kCenterFile = 0x100006,
};

// What a request carries; the data is a global-memory id of the host's.
struct CenterRequest {
    uint32_t type;
    uint32_t data;
    int32_t count;
    uint32_t window;
};

// The code-list request as the centre reads it.
struct CodeListRequest {
    int32_t kind = 0;
    uint16_t marketType = 0;
    std::vector<uint16_t> markets;  // up to twelve, for kind 0x100
};

// Appends the stocks the request asks for from the library's market tables;
// a market that cannot be listed leaves its reason in status.
void CollectStocks(const CodeListRequest& request, std::vector<const StockCodeInfo*>& list, std::string& status);

class CDataCenterDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDataCenterDlg)
public:
    explicit CDataCenterDlg(CWnd* parent);
    ~CDataCenterDlg() override;

    // Stops the service: no windows, no connections, no sessions.
    void ShutDown();
    std::string StatusText() const;
    size_t RegisteredCount() const { return m_windows.size(); }
    UINT_PTR ConnectTimerId() const { return reinterpret_cast<UINT_PTR>(this); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTimer(UINT_PTR id) override;
    afx_msg void OnConnect();
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT OnCommNotify(const CommNotify& notify);
    void OnRequest(const CenterRequest& request);
    void OnAnswer(const uint8_t* packet, size_t length);
    void SendInitRequest();
    void ApplyInitAnswer(const uint8_t* packet, size_t length);
    void ForwardRealtime(const uint8_t* packet, size_t length);
    void StoreFile(const uint8_t* packet, size_t length);
    void RequestQuotes(const CenterRequest& request);
    void ListCodes(const CenterRequest& request);
    void RequestFile(const CenterRequest& request);
    // Tells every registered window with the message, sent or posted.
    void TellWindows(uint32_t event, bool send);
    CCommConnection* QuoteConnection() const;
    void SetStatus(const std::string& text);
    std::string ReadSetting(const char* section, const char* key, const char* defaultValue) const;
    void WriteSetting(const char* section, const char* key, const std::string& value) const;

    std::unique_ptr<CCommDataManager> m_manager;
    ExplicitLogin m_login{};
    std::vector<HWND> m_windows;
    int m_connectRequested = 0;
    std::string m_settingsPath;
    std::string m_exchangePath;
};

// The export's work: shut-down gives 0 and forgets the window; any other
// request goes to the window, made when there is none.
int XKxInterFace(uint32_t type, uint32_t data, int32_t count, uint32_t window);
// The centre's window while the library keeps one.
CDataCenterDlg* DataCenter();

} // namespace commlet
