#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/ContactInfo.h"
#include "engine/time/Time.h"

namespace physics_test {

/// A test component that writes every contact its object hears into one shared log, by its label:
/// "f12 TriggerEnter Zone" (the frame, the step, the other object's name; "(gone)" when the other was
/// destroyed). Hooks let a case act inside a handler or every frame.
class ContactProbe : public engine::Component {
public:
    using Log = std::map<std::string, std::vector<std::string>>;
    static Log& Heard() {
        static Log log;
        return log;
    }

    std::string label;
    std::function<void(ContactProbe&, const engine::ContactInfo&)> onEnter;
    std::function<void(ContactProbe&)> onUpdate;

    void OnTriggerBegin(const engine::ContactInfo& c) override { Hear("TriggerEnter", c, true); }
    void OnTriggerEnd(const engine::ContactInfo& c) override { Hear("TriggerExit", c, false); }
    void OnContactBegin(const engine::ContactInfo& c) override { Hear("CollisionEnter", c, true); }
    void OnContactEnd(const engine::ContactInfo& c) override { Hear("CollisionExit", c, false); }

protected:
    void OnUpdate() override {
        if (onUpdate) onUpdate(*this);
    }

private:
    void Hear(const char* step, const engine::ContactInfo& c, bool enter) {
        Heard()[label].push_back("f" + std::to_string(engine::Time::FrameCount()) + " " + step + " " + c.OtherName() +
                                 (c.otherObject ? "" : "(gone)"));
        if (enter && onEnter) onEnter(*this, c);
    }
};

}  // namespace physics_test
