#include "cli/CliSupport.h"
#include "cli/Commands.h"

namespace orvanel::cli {

int RunGenerate(const Args&) { throw std::runtime_error("this command is not available yet"); }
int RunReadSong(const Args&) { throw std::runtime_error("this command is not available yet"); }
int RunWriteStyle(const Args&) { throw std::runtime_error("this command is not available yet"); }
int RunStyleBeats(const Args&) { throw std::runtime_error("this command is not available yet"); }

} // namespace orvanel::cli
