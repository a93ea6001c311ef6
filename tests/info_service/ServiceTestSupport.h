// Answers of the information server as they reach a window, and a sender
// that keeps the packets and answers them later from a script.
#pragma once

#include <commlet/Commlet.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CWnd;

namespace servicetest {

// The answer text of a table: counts, names, then the rows.
std::string TableText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows);
// A 0x0C0A answer packet for the key: payload head (length in network order)
// and the record; with a prefix, "2003" and the stated length first.
std::string AnswerPacket(uint32_t key, int16_t function, int32_t returnCode, const std::string& text,
                         bool lengthPrefix = false, int32_t prefixAdjust = 0);
CommNotify CompleteNotify(const std::string& packet);
// The function number and text of a request packet as sent.
int16_t RequestFunction(const std::string& packet);
std::string RequestText(const std::string& packet);
uint32_t RequestKey(const std::string& packet);

// The page frame's sender and broadcast in the information hooks: every
// packet is kept; Deliver hands the scripted answers to the registered windows.
class ScriptedInfoServer {
public:
    using Script = std::function<std::vector<std::string>(const std::string& request)>;
    explicit ScriptedInfoServer(Script script);
    ~ScriptedInfoServer();

    // Answers the requests sent so far; the number of answers handed over.
    int Deliver();
    std::vector<std::string> sent;
    std::vector<HWND> windows;

private:
    Script m_script;
    size_t m_answered = 0;
};

// The grade wizard's fixture answers.
std::string RankAnswerText();
std::string RankServiceAnswerText();
std::string IndexRankAnswerText();
// Answers of the three start-up requests; nothing for others.
std::vector<std::string> GradeWizardAnswers(const std::string& request);

// The button's click as the user makes it.
void ClickControl(CWnd& dialog, int id);

}  // namespace servicetest
