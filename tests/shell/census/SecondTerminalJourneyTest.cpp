// A second terminal on the machine: another program already holds the
// message centre's UDP port. The second one's centre receives on another
// port, logs in to the site's message peer and shows its message; no error
// box comes up at the start, hidden or not.
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <KxGridTable.h>
#include <MainFrame.h>
#include <MessageSite.h>
#include <MsgCenterNotices.h>
#include <MsgCenterResources.h>
#include <MsgCenterSession.h>
#include <UpDownTipDlg.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace secondterminaljourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::TableOf;

// The price column (现价).
constexpr int kPriceField = 10049;

// The first terminal's message centre: a UDP socket on a port of its own,
// named to the program under test as the centre's port.
class HeldMessagePort {
public:
    HeldMessagePort() : m_kept(MsgCenterPortsInUse())
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        socklen_t length = sizeof address;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            MsgCenterPortsInUse().local = ntohs(address.sin_port);
    }
    ~HeldMessagePort()
    {
        MsgCenterPortsInUse() = m_kept;
        if (m_socket >= 0)
            ::close(m_socket);
    }
    HeldMessagePort(const HeldMessagePort&) = delete;
    HeldMessagePort& operator=(const HeldMessagePort&) = delete;

    bool Held() const { return MsgCenterPortsInUse().local != 0; }

private:
    MsgCenterPorts m_kept;
    int m_socket = -1;
};

// The first visible row of the report shows a price.
bool FirstRowPriced(CKxGridTable& grid)
{
    const int price = grid.FindColumnById(kPriceField);
    GridCellRange visible;
    return price >= 0 && grid.GetVisibleNonFixedCellRange(visible, nullptr) && visible.IsValid() &&
           !grid.GetItemText(visible.minRow, price).empty();
}

// The notice popup with the site's message, as it slides up at the corner.
CUpDownTipDlg* MessagePopup()
{
    auto* main = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CUpDownTipDlg* popup = main ? main->Notices().LastPopup() : nullptr;
    return popup && popup->Fields().title == kxtest::kFixtureMessageTitle ? popup : nullptr;
}

TEST(SecondTerminalJourney, ItsMessageCentreLogsInOnAPortOfItsOwnWithoutAnErrorBox)
{
    HeldMessagePort firstTerminal;
    ASSERT_TRUE(firstTerminal.Held());
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox)
            boxes.push_back(request.title + ": " + request.text);
        return IDOK;
    });
    kxtest::FixtureOptions market = kxshelltest::SmallMarketWhileTrading();
    market.messageCentre = true;
    kxshelltest::MarketProgram program(market);
    ASSERT_NE(program.StartPage(), nullptr) << "the second terminal did not log in";

    ASSERT_TRUE(KxPumpMessagesUntil([] { return MessagePopup() != nullptr; }, 20000))
        << "the message centre did not log in: no message from the site";
    std::string title;
    MessagePopup()->GetDlgItem(IDC_NOTICE_TITLE)->GetWindowText(title);
    EXPECT_EQ(title, kxtest::kFixtureMessageTitle);
    EXPECT_EQ(kx::Utf16ToGbk(MessagePopup()->BodyControl().Body()), kxtest::FixtureMessageText());
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return FirstRowPriced(*report); }, 10000));
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "second-instance.png");
}

}  // namespace secondterminaljourney
