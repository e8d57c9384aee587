/*
 * Keeps every pause target in a list from construction to destruction and puts pause requests to
 * the live ones in that order.
 */
#include "engine/platform/PauseTarget.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

std::vector<IPauseTarget*>& IPauseTarget::All() {
    // Created on first use, so it exists before the first target registers.
    static std::vector<IPauseTarget*> all;
    return all;
}

IPauseTarget::IPauseTarget() { All().push_back(this); }

IPauseTarget::~IPauseTarget() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool IPauseTarget::Live(IPauseTarget* t) {
    // Looks the pointer up before touching it, because a snapshot may hold a target destroyed by
    // an earlier one. Targets that are not components count as live while listed.
    if (std::find(All().begin(), All().end(), t) == All().end()) return false;
    const auto* c = dynamic_cast<const Component*>(t);
    return !c || c->IsOnAndEnabled();
}

bool IPauseTarget::AskActive() {
    // A snapshot: a target may destroy or create others while it pauses.
    const std::vector<IPauseTarget*> targets = All();
    bool asked = false;
    for (IPauseTarget* t : targets) {
        if (!Live(t)) continue;
        asked = true;
        // The first to accept ends the round, so one press pauses once.
        if (t->RequestPause()) return true;
    }
    return asked;
}

bool IPauseTarget::AnyActive() {
    for (IPauseTarget* t : All()) {
        if (Live(t)) return true;
    }
    return false;
}

bool IPauseTarget::AskActiveBackground() {
    const std::vector<IPauseTarget*> targets = All();
    for (IPauseTarget* t : targets) {
        if (Live(t) && t->RequestBackgroundPause()) return true;
    }
    return false;
}

}  // namespace engine
