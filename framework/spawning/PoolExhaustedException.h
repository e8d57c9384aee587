#pragma once
#include <exception>
#include <string>

namespace Kestro::Utilities::Spawning::Exceptions {

/// Thrown by Pool::GetObject when every copy is in use and the pool may not make another.
class PoolExhaustedException : public std::exception {
public:
    explicit PoolExhaustedException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace Kestro::Utilities::Spawning::Exceptions
