/*
 * Turns the command line into options, then exits with 2 on a parse error, 0 after printing help,
 * or RunGame's own code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  hd::ParseResult parsed = hd::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "hoverdig: " << parsed.error << "\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << hd::UsageText();
    return 0;
  }
  return hd::RunGame(parsed.options);
}
