// Sky Lanes: the command line picks a front end and runs it.

#include "app/desktop_runner.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/replay_runner.h"

int main(int argc, char** argv) {
  const sky::ParseResult parsed = sky::ParseOptions(argc, argv);
  if (parsed.exit_code) return *parsed.exit_code;
  const sky::Options& options = parsed.options;
  if (options.headless) {
    return options.replay_file.empty() ? sky::RunHeadless(options)
                                       : sky::RunHeadlessReplay(options);
  }
  return sky::RunDesktop(options);
}
