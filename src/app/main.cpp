// Sky Lanes: the command line picks a front end and runs it.

#include "app/desktop_runner.h"
#include "app/headless_runner.h"
#include "app/options.h"

int main(int argc, char** argv) {
  const sky::ParseResult parsed = sky::ParseOptions(argc, argv);
  if (parsed.exit_code) return *parsed.exit_code;
  return parsed.options.headless ? sky::RunHeadless(parsed.options)
                                 : sky::RunDesktop(parsed.options);
}
