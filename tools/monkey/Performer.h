// Performs a logged action on the program as a user would, with X input
// aimed by what shows now. An action whose target is not there (a replayed
// log whose program took another turn, a shrunk log without the step that
// opened it) is skipped: nothing is sent.
#pragma once

#include "ActionLog.h"
#include "ProgramUnderX.h"
#include "Targets.h"

namespace kxmonkey {

class Performer {
public:
    explicit Performer(kxrealx::ProgramUnderX& program) : program_(program) {}

    // False when the action was skipped (or is no action this monkey knows).
    bool Perform(const Action& action, const Scene& scene);

private:
    using Verb = bool (Performer::*)(const Action&, const Scene&);
    struct VerbEntry {
        const char* name;
        Verb perform;
    };

    bool OpenMenu(const Action&, const Scene&);
    bool PickItem(const Action&, const Scene&);
    bool PickRow(const Action&, const Scene&);
    bool ToolButton(const Action&, const Scene&);
    bool PressKey(const Action&, const Scene&);
    bool Type(const Action&, const Scene&);
    bool Press(const Action&, const Scene&);  // click, dblclick, rclick
    bool Rest(const Action&, const Scene&);
    bool Stroke(const Action&, const Scene&);  // sweep, drag, rdrag
    bool Wheel(const Action&, const Scene&);
    bool PressDialogButton(const Action&, const Scene&);
    bool FillEdit(const Action&, const Scene&);

    // The point the action names in its window (args: window, fx, fy, from first).
    std::optional<kxrealx::Point> PointIn(const Action& action, const Scene& scene, size_t first = 1);
    bool ClickItem(const Item& item);
    // Waits until the scene shows the condition, a short while at most.
    void Await(const std::function<bool(const Scene&)>& condition);

    kxrealx::ProgramUnderX& program_;
};

}  // namespace kxmonkey
