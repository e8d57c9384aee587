#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A parsed data value (scene, template, controller and asset files): the loader
/// turns JSON into this tree so that the rest of the engine never sees the parser.
class Value {
public:
    enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Object };

    Value() = default;
    static Value Bool(bool b) { Value v; v.kind_ = Kind::Bool; v.b_ = b; return v; }
    static Value Int(int64_t i) { Value v; v.kind_ = Kind::Int; v.i_ = i; return v; }
    static Value Float(double f) { Value v; v.kind_ = Kind::Float; v.f_ = f; return v; }
    static Value String(std::string s) { Value v; v.kind_ = Kind::String; v.s_ = std::move(s); return v; }
    static Value Array() { Value v; v.kind_ = Kind::Array; return v; }
    static Value Object() { Value v; v.kind_ = Kind::Object; return v; }

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool AsBool() const { return b_; }
    /// The number as a whole number; a fraction is cut towards zero and a value beyond the range
    /// of int64_t is clamped to it (the conversion itself would be undefined).
    int64_t AsInt() const {
        if (kind_ == Kind::Int) return i_;
        if (!(f_ > -9.2e18)) return f_ != f_ ? 0 : std::numeric_limits<int64_t>::min();
        if (!(f_ < 9.2e18)) return std::numeric_limits<int64_t>::max();
        return static_cast<int64_t>(f_);
    }
    double AsNumber() const { return kind_ == Kind::Int ? static_cast<double>(i_) : f_; }
    const std::string& AsString() const { return s_; }

    // Arrays
    const std::vector<Value>& Items() const { return items_; }
    size_t Size() const { return kind_ == Kind::Array ? items_.size() : members_.size(); }
    const Value& operator[](size_t i) const { return items_[i]; }
    void Push(Value v) { items_.push_back(std::move(v)); }

    // Objects (members keep their file order)
    const std::vector<std::pair<std::string, Value>>& Members() const { return members_; }
    const Value* Get(std::string_view key) const {
        for (const auto& m : members_) {
            if (m.first == key) return &m.second;
        }
        return nullptr;
    }
    void Set(std::string key, Value v) { members_.emplace_back(std::move(key), std::move(v)); }
    /// Replaces the member of that key in place, or adds it at the end.
    void Replace(std::string_view key, Value v) {
        for (auto& m : members_) {
            if (m.first == key) {
                m.second = std::move(v);
                return;
            }
        }
        members_.emplace_back(std::string(key), std::move(v));
    }

    /// A short name of the kind for error messages ("a number", "a text", ...).
    static const char* KindName(Kind k);
    const char* KindName() const { return KindName(kind_); }

private:
    Kind kind_ = Kind::Null;
    bool b_ = false;
    int64_t i_ = 0;
    double f_ = 0.0;
    std::string s_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
};

/// Deepest nesting of lists and objects that ParseJson accepts.
inline constexpr size_t kMaxJsonDepth = 128;

/// Parses JSON text; on failure returns false and fills error with "line:column: reason".
/// Refused besides malformed text: nesting deeper than kMaxJsonDepth, and numbers beyond the
/// range of a float (about 3.4e38).
bool ParseJson(std::string_view text, Value& out, std::string& error);

}  // namespace engine
