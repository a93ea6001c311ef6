// A second terminal on the machine: another program already holds the
// message centre's UDP port, so the centre says "创建失败!" — once the
// start-up has finished, so that the login and the first page go on.
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <KxGridTable.h>
#include <MainFrame.h>
#include <MsgCenterSession.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>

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

struct ShownBox {
    std::string text;
    bool startPageUp;
};

// The first visible row of the report shows a price.
bool FirstRowPriced(CKxGridTable& grid)
{
    const int price = grid.FindColumnById(kPriceField);
    GridCellRange visible;
    return price >= 0 && grid.GetVisibleNonFixedCellRange(visible, nullptr) && visible.IsValid() &&
           !grid.GetItemText(visible.minRow, price).empty();
}

TEST(SecondTerminalJourney, LogsInAndShowsThePortBoxAfterTheStartPage)
{
    HeldMessagePort firstTerminal;
    ASSERT_TRUE(firstTerminal.Held());
    std::vector<ShownBox> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox)
            boxes.push_back({request.text, GetActiveChildFrame(nullptr) != nullptr});
        return IDOK;
    });
    kxshelltest::MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the second terminal did not log in";
    const auto portBox = [&boxes] {
        for (const ShownBox& box : boxes)
            if (box.text == "创建失败!")
                return &box;
        return static_cast<const ShownBox*>(nullptr);
    };
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return portBox() != nullptr; }, 5000)) << "no 创建失败! box";
    EXPECT_TRUE(portBox()->startPageUp) << "the box held the start-up before its start page";

    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return FirstRowPriced(*report); }, 10000));
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "second-instance.png");
}

}  // namespace secondterminaljourney
