/*
 * Keeps the factories in a function-local static, so registrars running during static
 * initialization find it built.
 */
#include "engine/core/System.h"

namespace engine {

std::vector<System::Entry>& System::Registered() {
    static std::vector<Entry> entries;
    return entries;
}

void System::Register(int order, Factory factory) { Registered().push_back({order, std::move(factory)}); }

}  // namespace engine
