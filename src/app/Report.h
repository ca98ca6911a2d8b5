#pragma once
#include <string>

namespace hd {

class World;

// The JSON report of a headless run: frames, active scene, every stored key,
// log counts and the error lines; `extraMember` (a `"name": value` text,
// such as the bot's record) comes last when given.
std::string BuildReport(World& world, long long frames, const std::string& extraMember = {});
// Writes it to a file or, for "-", to standard output; false when it cannot.
bool WriteReport(const std::string& path, const std::string& text);

}  // namespace hd
