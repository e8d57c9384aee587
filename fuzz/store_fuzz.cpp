// The key-value store's file: the input is store.txt. What the store reads it writes back, and
// reads the same again; a value set in play survives a save and a fresh read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/KeyValueStore.h"
#include "FuzzSupport.h"

namespace {
std::string ReadStore() {
    std::ifstream in(engine::KeyValueStore::FilePath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::KeyValueStore;
    {
        std::ofstream out(KeyValueStore::FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log::ClearCaptured();
    KeyValueStore::Reset();
    int value = 0;
    std::memcpy(&value, data, std::min(size, sizeof value));
    const int before = KeyValueStore::GetInt("Valvebash", -1);
    KeyValueStore::SetInt("FuzzRecord", value);
    if (!KeyValueStore::Save()) fuzz::Fail("the store saves into a writable folder", "");
    const std::string first = ReadStore();

    KeyValueStore::Reset();
    if (KeyValueStore::GetInt("FuzzRecord", ~value) != value) fuzz::Fail("a value set survives a save", first);
    if (KeyValueStore::GetInt("Valvebash", -1) != before) fuzz::Fail("a value read survives a save", first);
    if (!KeyValueStore::Save()) fuzz::Fail("the store saves into a writable folder", "");
    if (ReadStore() != first) fuzz::Fail("what the store writes it reads back the same", first);
    return 0;
}
