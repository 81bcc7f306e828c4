#include "cli/CliSupport.h"
#include "cli/Commands.h"

namespace orvanel::cli {

int RunScanStyles(const Args&) { throw std::runtime_error("this command is not available yet"); }
int RunStyles(const Args&) { throw std::runtime_error("this command is not available yet"); }

} // namespace orvanel::cli
