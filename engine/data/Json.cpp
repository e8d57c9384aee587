// The only translation unit that includes the JSON parser: it is a slow header.
#include <nlohmann/json.hpp>

#include "engine/data/Value.h"

namespace engine {

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a bool";
        case Kind::Int: return "an integer";
        case Kind::Float: return "a number";
        case Kind::String: return "a text";
        case Kind::Array: return "a list";
        case Kind::Object: return "an object";
    }
    return "?";
}

namespace {

Value Convert(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::null: return Value{};
        case nlohmann::ordered_json::value_t::boolean: return Value::Bool(j.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer: return Value::Int(j.get<int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned:
            return Value::Int(static_cast<int64_t>(j.get<uint64_t>()));
        case nlohmann::ordered_json::value_t::number_float: return Value::Float(j.get<double>());
        case nlohmann::ordered_json::value_t::string: return Value::String(j.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            Value v = Value::Array();
            for (const auto& e : j) v.Push(Convert(e));
            return v;
        }
        case nlohmann::ordered_json::value_t::object: {
            Value v = Value::Object();
            for (auto it = j.begin(); it != j.end(); ++it) v.Set(it.key(), Convert(it.value()));
            return v;
        }
        default: return Value{};
    }
}

void LineColumn(std::string_view text, size_t byte, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

}  // namespace

bool ParseJson(std::string_view text, Value& out, std::string& error) {
    try {
        auto j = nlohmann::ordered_json::parse(text.begin(), text.end());
        out = Convert(j);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 0, column = 0;
        LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string reason = e.what();
        const size_t colon = reason.rfind(": ");
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
        error = std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
        return false;
    }
}

}  // namespace engine
