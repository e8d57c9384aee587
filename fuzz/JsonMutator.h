#pragma once
// A mutator that knows JSON: half of the mutations parse the input and change one value of the
// tree (a number to an extreme, a text to another text of the file, a list or object grown,
// shrunk or spliced from another part), so that most inputs stay valid JSON and reach the checks
// behind the parser; the other half are libFuzzer's own byte mutations. A harness opts in with
// TARVELO_FUZZ_JSON_MUTATOR().
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

using Json = nlohmann::ordered_json;

namespace detail {

inline void Collect(Json& j, std::vector<Json*>& all) {
    all.push_back(&j);
    if (j.is_array() || j.is_object()) {
        for (auto& child : j) Collect(child, all);
    }
}

inline void Strings(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            out.push_back(it.key());
            Strings(it.value(), out);
        }
    } else if (j.is_array()) {
        for (const auto& child : j) Strings(child, out);
    }
}

/// Numbers where code tends to break: zero, signs, the ends of int and float, tiny and huge.
inline Json Extreme(std::mt19937& rng, const Json& was) {
    static const double kNumbers[] = {0,      -1,          1,           2,           0.5,          -0.5,
                                      255,    256,         65535,       65536,       1e6,          1e9,
                                      -1e9,   2147483647,  -2147483648, 4294967295,  1e18,         9.3e18,
                                      1e30,   -1e30,       1e-30,       1e-38,       1.4e-45,      3.4e38,
                                      -3.4e38, 3.4028234e38, 100001,    1e-7,        16384,        16385};
    std::uniform_int_distribution<size_t> pick(0, std::size(kNumbers) + 2);
    const size_t i = pick(rng);
    double v = 0;
    if (i < std::size(kNumbers)) {
        v = kNumbers[i];
    } else if (was.is_number()) {
        const double w = was.get<double>();
        v = i == std::size(kNumbers) ? -w : i == std::size(kNumbers) + 1 ? w * 1000 : w + 1;
    }
    if (v > -9e18 && v < 9e18 && v == std::floor(v)) return static_cast<int64_t>(v);
    return v;
}

inline Json Mutated(Json& doc, std::mt19937& rng) {
    std::vector<Json*> all;
    Collect(doc, all);
    std::vector<std::string> strings;
    Strings(doc, strings);
    auto chance = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    Json& node = *all[chance(all.size())];
    const Json& other = *all[chance(all.size())];
    switch (chance(8)) {
        case 0:  // splice a copy of another part in its place
            if (&other != &node) node = Json(other);
            break;
        case 1:  // a number at an extreme
            node = Extreme(rng, node);
            break;
        case 2:  // another text of the file, or none
            node = strings.empty() || chance(6) == 0 ? Json("") : Json(strings[chance(strings.size())]);
            break;
        case 3:  // another kind of value
            switch (chance(5)) {
                case 0: node = nullptr; break;
                case 1: node = chance(2) == 0; break;
                case 2: node = Json::array(); break;
                case 3: node = Json::object(); break;
                default: node = Extreme(rng, node); break;
            }
            break;
        default:
            if (node.is_array() && !node.empty()) {
                const size_t at = chance(node.size());
                if (chance(3) == 0) node.erase(at);
                else node.push_back(Json(node[at]));  // a list grown by a copy of its own item
            } else if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(chance(node.size())));
                if (chance(2) == 0) {
                    node.erase(it);
                } else if (!strings.empty()) {
                    node[strings[chance(strings.size())]] = Json(other);  // a member under another name
                }
            } else if (node.is_number()) {
                node = Extreme(rng, node);
            } else if (node.is_boolean()) {
                node = !node.get<bool>();
            } else if (node.is_string() && !strings.empty()) {
                node = strings[chance(strings.size())] + (chance(2) == 0 ? "/" + strings[chance(strings.size())] : "");
            }
            break;
    }
    return doc;
}

}  // namespace detail

/// One mutation of data (size bytes, room for maxSize); returns the new size.
inline size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::mt19937 rng(seed);
    if (rng() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
    const std::string text = detail::Mutated(doc, rng).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

}  // namespace fuzz

/// Defines libFuzzer's custom mutator as MutateJson in a harness's source.
#define TARVELO_FUZZ_JSON_MUTATOR()                                                                      \
    extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) { \
        return fuzz::MutateJson(data, size, maxSize, seed);                                               \
    }
