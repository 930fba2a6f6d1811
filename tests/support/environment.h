// Setting and restoring environment variables in tests, on every platform.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace sensor_layout::testing {

inline std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): tests run on one thread
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// Sets `name` to `value`, or removes it for nullopt.
inline void setEnvironmentVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable: Windows keeps no empty ones.
    _putenv_s(name, value ? value->c_str() : "");
#else
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
#endif
}

// Restores a variable's value when the test ends, however it ends.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::optional<std::string>& value)
        : name_(name), saved_(environmentVariable(name)) {
        setEnvironmentVariable(name, value);
    }
    ~ScopedEnvironmentVariable() { setEnvironmentVariable(name_, saved_); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    void set(const std::optional<std::string>& value) { setEnvironmentVariable(name_, value); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace sensor_layout::testing
