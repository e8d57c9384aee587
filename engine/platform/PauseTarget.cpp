#include "engine/platform/PauseTarget.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

std::vector<IPauseTarget*>& IPauseTarget::All() {
    static std::vector<IPauseTarget*> all;
    return all;
}

IPauseTarget::IPauseTarget() { All().push_back(this); }

IPauseTarget::~IPauseTarget() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool IPauseTarget::AskActive() {
    // A snapshot: a target may destroy or create others while it pauses.
    const std::vector<IPauseTarget*> targets = All();
    bool asked = false;
    for (IPauseTarget* t : targets) {
        if (std::find(All().begin(), All().end(), t) == All().end()) continue;
        const auto* c = dynamic_cast<const Component*>(t);
        if (c && !c->IsOnAndEnabled()) continue;
        asked = true;
        if (t->RequestPause()) return true;
    }
    return asked;
}

}  // namespace engine
