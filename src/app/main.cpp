// Sky Lanes: the command line picks a front end and runs it.

#include <iostream>

#include "app/headless_runner.h"
#include "app/options.h"

int main(int argc, char** argv) {
  const sky::ParseResult parsed = sky::ParseOptions(argc, argv);
  if (parsed.exit_code) return *parsed.exit_code;
  if (!parsed.options.headless) {
    std::cerr << "skylanes: the desktop window is not built yet; running headless.\n";
  }
  return sky::RunHeadless(parsed.options);
}
