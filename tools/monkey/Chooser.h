// The seeded choice of what a user does next, from what shows: a weight
// table per kind of front (menu, list, Qt dialog, the program's dialog, the
// main window) says how often each kind of action is chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ActionLog.h"
#include "Targets.h"

namespace kxmonkey {

class Chooser {
public:
    explicit Chooser(uint64_t seed) : rng_(seed) {}

    // The next action, or a short sequence a user types at once (a code and
    // Enter). Never empty: with nothing to aim at, a key.
    std::vector<Action> Next(const Scene& scene);

private:
    using Intent = std::function<std::vector<Action>(Chooser&, const Scene&, const Front&)>;
    struct Weighted {
        Intent intent;
        int weight;
    };
    // A stroke across a chart: where it starts and ends (fractions of the
    // width) and how often it stays level.
    struct StrokeShape {
        const char* verb;
        double fromLow, fromHigh, toLow, toHigh;
        double level;
    };

    std::vector<Action> Choose(const std::vector<Weighted>& table, const Scene& scene, const Front& front);
    void LearnAccelerators(const Scene& scene);

    // Intents: each gives nothing when the scene has nothing for it.
    std::vector<Action> OpenMenu(const Scene&, const Front&);
    std::vector<Action> PickItem(const Scene&, const Front&);
    std::vector<Action> PickRow(const Scene&, const Front&);
    std::vector<Action> CloseWithEscape(const Scene&, const Front&);
    std::vector<Action> ToolButton(const Scene&, const Front&);
    std::vector<Action> PressKey(const Scene&, const Front&);
    std::vector<Action> PressAccelerator(const Scene&, const Front&);
    std::vector<Action> PressEnter(const Scene&, const Front&);
    std::vector<Action> MoveFocus(const Scene&, const Front&);
    std::vector<Action> TypeCode(const Scene&, const Front&);
    std::vector<Action> TypeInitials(const Scene&, const Front&);
    std::vector<Action> TypeQuickNumber(const Scene&, const Front&);
    std::vector<Action> RightClick(const Scene&, const Front&);
    // The verb at a random point of a window of the kind.
    static Intent AtSurface(const char* verb, Surface surface);
    static Intent Stroke(StrokeShape shape);
    std::vector<Action> Wheel(const Scene&, const Front&);
    std::vector<Action> ClickAnywhere(const Scene&, const Front&);
    std::vector<Action> PressDialogButton(const Scene&, const Front&);
    std::vector<Action> FillEdit(const Scene&, const Front&);

    // Helpers over the generator.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    std::string Fraction(double low = 0.0, double high = 1.0);
    std::string Digits(int count);
    std::string Letters(int count);
    std::string FieldText();
    const Window* PickSurface(const Scene& scene, const Front& front, Surface surface);
    std::vector<Action> AtWindow(const char* verb, const Scene& scene, const Window* window);

    std::mt19937_64 rng_;
    std::set<std::string> accelerators_;  // "ctrl+m", as seen in the menus
};

}  // namespace kxmonkey
