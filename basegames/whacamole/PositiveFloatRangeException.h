#pragma once
#include <exception>
#include <string>

namespace Kestro::BaseGames::WhacAmole {

/// Thrown when a PositiveFloatRange would be built or changed against its rules.
class PositiveFloatRangeException : public std::exception {
public:
    explicit PositiveFloatRangeException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace Kestro::BaseGames::WhacAmole
