// Sets or clears an environment variable for one scope.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

namespace hd::test {

class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name(name) {
    // Copied, since setenv below may invalidate the pointer from getenv; saved stays empty if the
    // variable was unset.
    if (const char* old = std::getenv(name)) saved = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Not copied: the string must outlive this object, whose destructor reads it.
  const char* name;
  std::optional<std::string> saved;
};

}  // namespace hd::test
