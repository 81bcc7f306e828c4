// Finding bbw.exe through the registry: the path this program stored, then the open commands
// that Band-in-a-Box's installation registered.

#include "link/Biab32.h"
#include "platform/Registry.h"

#include <filesystem>

namespace orvanel {

namespace {

using platform::RegistryRoot;

constexpr const char* kOwnKey = R"(SOFTWARE\Velmoran\Biab)";
constexpr const char* kOwnValue = "BiabFilename";
constexpr const char* kSongOpenKey = R"(SOFTWARE\Classes\BBSONG\shell\open\command)";
constexpr const char* kProgramOpenKey =
    R"(SOFTWARE\Classes\Applications\BBW.EXE\shell\open\command)";

std::string ReadValue(RegistryRoot root, const char* key, const char* valueName) {
    if (!platform::RegistryKeyExists(root, key))
        return "";
    return platform::RegistryReadString(root, key, valueName).value_or("");
}

// The program path of an open command: the text before the first " /". Quotes stay, so a
// quoted path does not name a file and the lookup moves on.
std::string ProgramOfCommand(const std::string& command) {
    const auto cut = command.find(" /");
    return cut == std::string::npos ? "" : command.substr(0, cut);
}

bool IsFoundPath(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Everything up to and including the last separator.
std::string DirectoryPart(const std::string& path) {
#ifdef _WIN32
    const auto last = path.find_last_of("\\/:");
#else
    const auto last = path.find_last_of('/');
#endif
    return last == std::string::npos ? "" : path.substr(0, last + 1);
}

std::string LookUpProgram() {
    std::string path = ReadValue(RegistryRoot::CurrentUser, kOwnKey, kOwnValue);
    if (IsFoundPath(path))
        return path;
    path = ProgramOfCommand(ReadValue(RegistryRoot::LocalMachine, kSongOpenKey, ""));
    if (IsFoundPath(path))
        return path;
    path = ProgramOfCommand(ReadValue(RegistryRoot::LocalMachine, kProgramOpenKey, ""));
    return IsFoundPath(path) ? path : "";
}

} // namespace

std::string TBiab32::LocateBiab() {
    const std::string path = LookUpProgram();
    if (!path.empty())
        biabFolder_ = DirectoryPart(path);
    return path;
}

std::string TBiab32::BiabPath() {
    if (biabFolder_.empty())
        LocateBiab();
    return biabFolder_;
}

void TBiab32::StoreBiabFilename(const std::string& fileName) {
    platform::RegistryWriteString(RegistryRoot::CurrentUser, kOwnKey, kOwnValue, fileName);
}

} // namespace orvanel
