/*
 * Turns user actions into text lines and back, and reads and writes whole run logs made of such
 * lines. Quoted and Words are a matched pair: Words undoes the escapes that Quoted makes, so a
 * change to one needs the same change in the other. Both work on GBK bytes, so conversion comes
 * last on writing and first on reading. LogWriter writes its header through RunLog::Write and then
 * appends a line an action, so RunLog::Read takes either kind of file.
 */
#include "ActionLog.h"

#include <cstdlib>
#include <sstream>

#include "kxplat/Text.h"

namespace kxmonkey {
namespace {

constexpr const char* kTitle = "# quillon monkey log";

std::string Quoted(const std::string& arg)
{
    // An empty argument goes on to the quoted form as well; written bare it would vanish between
    // the blanks and shift the arguments after it.
    if (!arg.empty() && arg.find_first_of(" \t\"\\") == std::string::npos)
        return arg;
    std::string out = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The words of a line; an unclosed quote makes it no line.
std::optional<std::vector<std::string>> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash takes the next byte as it is, so an escaped quote does not end the
                // word.
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                word += line[i];
            }
            if (i >= line.size())
                return std::nullopt;
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + Quoted(w);
    return out;
}

}  // namespace

std::string Action::Line() const
{
    std::vector<std::string> words{verb};
    words.insert(words.end(), args.begin(), args.end());
    return Joined(words);
}

std::optional<Action> Action::FromLine(const std::string& line)
{
    auto words = Words(line);
    // A line of blanks alone gives no words and is refused like an unclosed quote.
    if (!words || words->empty())
        return std::nullopt;
    Action action{words->front(), {}};
    action.args.assign(words->begin() + 1, words->end());
    return action;
}

const std::string& Action::Arg(size_t i) const
{
    // Static, so the reference returned for a missing index stays valid after the call; Number
    // reads it as 0.
    static const std::string none;
    return i < args.size() ? args[i] : none;
}

double Action::Number(size_t i) const { return std::atof(Arg(i).c_str()); }

std::optional<RunLog> RunLog::Read(const std::string& path, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    RunLog log;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Must come before the splitting: the second byte of a GBK character can equal a
        // backslash, and Quoted has escaped it as one.
        line = kx::Utf8ToGbk(line);
        if (line.empty() || line[0] == '#')
            continue;
        auto action = Action::FromLine(line);
        if (!action) {
            *error = path + ":" + std::to_string(number) + ": not an action";
            return std::nullopt;
        }
        // Header words are known by their verb wherever they stand; a repeated one replaces the
        // earlier.
        if (action->verb == "seed")
            log.seed = std::strtoull(action->Arg(0).c_str(), nullptr, 10);
        else if (action->verb == "fixture")
            log.fixtureArgs = action->args;
        else if (action->verb == "failure") {
            log.failureKind = action->Arg(0);
            log.failureDetail = action->Arg(1);
        } else
            log.actions.push_back(*action);
    }
    return log;
}

bool RunLog::Write(const std::string& path) const
{
    std::ofstream out(path);
    std::vector<std::string> fixture{"fixture"};
    fixture.insert(fixture.end(), fixtureArgs.begin(), fixtureArgs.end());
    out << kTitle << "\nseed " << seed << "\n" << kx::GbkToUtf8(Joined(fixture)) << "\n";
    if (!failureKind.empty())
        out << kx::GbkToUtf8(Joined({"failure", failureKind, failureDetail})) << "\n";
    for (const Action& action : actions)
        out << kx::GbkToUtf8(action.Line()) << "\n";
    return static_cast<bool>(out);
}

LogWriter::LogWriter(const std::string& path, uint64_t seed, const std::vector<std::string>& fixtureArgs)
{
    RunLog header;
    header.seed = seed;
    header.fixtureArgs = fixtureArgs;
    header.Write(path);
    // Write has closed its own stream by now, and append mode keeps the header it wrote.
    out_.open(path, std::ios::app);
}

void LogWriter::Append(const Action& action) { out_ << kx::GbkToUtf8(action.Line()) << std::endl; }

}  // namespace kxmonkey
