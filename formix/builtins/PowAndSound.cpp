// POW, and PLAYSOUND, which sounds once per newest bar while its condition
// holds there.
#include "BuiltinFamilies.h"
#include "DrawingRecords.h"
#include "SoundPlayer.h"

#include <kxplat/Time.h>

#include <cstring>

namespace builtins {
namespace {
// Raises a number or each valid bar of a series to a whole exponent. Bars with an invalid base are
// not written.
KX_BUILTIN(PowHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!HasNodes(args, 1) || !formula)
        return Answer(result, kInvalidValue);
    ExpNode* exponentNode = args->GetAt(1);
    // The exponent is evaluated directly as one number and truncated, so 2.7 works as 2. It
    // applies to all bars alike.
    const int32_t exponent = Trunc(exponentNode ? formula->Calc(exponentNode, param) : kInvalidValue);
    if (!DataWithBars(param, formula))
        return Answer(result, kInvalidValue);
    const Argument base(formula, args, 0, param);
    // A plain number base is answered with a number through IntPower, and no series is begun.
    if (!base.IsSeries())
        return Answer(result, IsValid(base.Number()) ? IntPower(base.Number(), exponent) : kInvalidValue);
    SeriesValue* out = BeginSeries(param, base.Length());
    for (int32_t i = 0; out && i < base.Length(); ++i)
        if (IsValid(base.At(i)))
            out[i].value = std::pow(base.At(i), exponent);
    return Answer(result, kSeriesMarker);
}

struct SoundInstallation {
    SoundPlayer player;
    std::string folder;
};
// The one installation shared by InstallSoundPlayer and PlaySettingsSound. It is created on first
// use, with no player until one is installed.
SoundInstallation& Installed()
{
    static SoundInstallation installation;
    return installation;
}

// What the last sounding condition saw: a new bar, stock or period, or
// twelve hours, sound again.
struct LastSound {
    double barOpen = 0;
    int32_t period = -1;
    std::string code;
    uint32_t tick = 0;
};
// One record serves all PLAYSOUND calls, whichever formula makes them.
LastSound& Remembered()
{
    static LastSound last;
    return last;
}
// 12 * 60 * 60 * 1000 milliseconds.
constexpr uint32_t kRepeatAfterMs = 43200000;

// The stock code of a calculation over a list of stocks, else the data
// source's own.
std::string CodeOf(const CalcParam* param, const CKxDataSource& dataSource)
{
    if (!param || !param->pContext)
        return dataSource.GetStock().GetCode();
    StockCode stock{};
    // Relies on the context holding a StockCode from byte 8 on, so its layout must not change
    // without this line. Copying the bytes avoids any demand on their alignment.
    std::memcpy(&stock, static_cast<const uint8_t*>(param->pContext) + 8, sizeof stock);
    return stock.GetCodeString();
}

// Looks at the newest element of the condition only. If that is not true, it leaves early and the
// remembered state stays as it was.
KX_BUILTIN(PlaySoundHandler)
{
    if (!HasArguments(args, 2, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || !formula || !HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param), file(formula, args, 1, param);
    const SeriesValue* open = dataSource->GetSeries(kSeriesOpen);
    const int32_t m = cond.Length();
    if (m <= 0 || !open || !IsTrueInteger(cond.At(m - 1)))
        return Answer(result, kInvalidValue);
    BeginSeries(param, m);
    // The condition may be longer than the data, so the newest open is read only if that bar
    // exists.
    LastSound now{m - 1 < dataSource->GetBarCount() ? open[m - 1].value : kInvalidValue, dataSource->GetKind(),
                  CodeOf(param, *dataSource), GetTickCount()};
    LastSound& last = Remembered();
    const bool sameBar = now.barOpen == last.barOpen && now.period == last.period && now.code == last.code;
    const ExpNode* fileNode = args->GetAt(1);
    // Only a file name written as a string constant can sound. For anything else the state is
    // still updated below.
    const std::string* fileName = fileNode->flags & ExpNode::kStringConstant ? fileNode->GetText() : nullptr;
    // The unsigned difference stays right when the tick counter wraps: from 4294967000 to 704 it
    // is 1000.
    if ((!sameBar || now.tick - last.tick > kRepeatAfterMs) && fileName)
        PlaySettingsSound(*fileName);
    // Stored even when nothing was played, so the twelve hours count from the last call whose
    // condition held, not from the last sound.
    last = now;
    return Answer(result, kInvalidValue);
}

const Binding kBindings[] = {{"POW", &PowHandler}, {"PLAYSOUND", &PlaySoundHandler}};
}  // namespace

void InstallSoundPlayer(SoundPlayer player, std::string settingsFolder)
{
    Installed() = {std::move(player), std::move(settingsFolder)};
}

// Plays a file from the settings folder and returns false for a name it refuses or when no player
// is installed. True means only that the player was called.
bool PlaySettingsSound(const std::string& fileName)
{
    // Names must be relative to the folder. A leading slash or backslash, a colon anywhere and two
    // dots in a row are refused, so sub/a.wav passes but a..b.wav does not.
    const bool absolute = !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
    const bool drive = fileName.find(':') != std::string::npos;
    const bool leaves = fileName.find("..") != std::string::npos;
    if (fileName.empty() || absolute || drive || leaves || !Installed().player)
        return false;
    // The two parts are joined as they are, so the folder must have been installed with its
    // trailing separator.
    Installed().player(Installed().folder + fileName);
    return true;
}

std::span<const Binding> PowAndSoundBindings() { return kBindings; }
}  // namespace builtins
