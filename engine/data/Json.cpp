// The only translation unit that includes the JSON parser: it is a slow header.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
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
        case nlohmann::ordered_json::value_t::number_unsigned: {
            const uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Value::Float(static_cast<double>(u));
            return Value::Int(static_cast<int64_t>(u));
        }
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

bool NumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

std::string At(std::string_view text, size_t byte) {
    size_t line = 0, column = 0;
    LineColumn(text, byte, line, column);
    return std::to_string(line) + ":" + std::to_string(column) + ": ";
}

/// Before the parser sees the text: nesting no deeper than kMaxJsonDepth (the parser and the
/// conversion below would otherwise run out of stack) and every number within the range of a
/// float (every number field of the engine is a float or an integer), so nothing after the
/// loader ever meets an infinity or a value it cannot convert.
bool CheckText(std::string_view text, std::string& error) {
    size_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                error = At(text, i) + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && NumberChar(text[end])) ++end;
            const std::string token(text.substr(i, end - i));
            const double d = std::strtod(token.c_str(), nullptr);
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
                error = At(text, i) + "the number " + token + " is beyond the range of a float";
                return false;
            }
            i = end - 1;
        }
    }
    return true;
}

}  // namespace

bool ParseJson(std::string_view text, Value& out, std::string& error) {
    if (!CheckText(text, error)) return false;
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
    } catch (const nlohmann::json::exception& e) {
        // Anything else the parser refuses (its checks above make this rare): never an abort.
        error = "1:1: " + std::string(e.what());
        return false;
    }
}

}  // namespace engine
