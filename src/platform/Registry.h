#pragma once
// The registry: keys under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE holding named values.
//
// Use:
//   using namespace orvanel::platform;
//   if (RegistryKeyExists(RegistryRoot::CurrentUser, R"(SOFTWARE\Velmoran\Biab)")) {
//       auto path = RegistryReadString(RegistryRoot::CurrentUser, R"(SOFTWARE\Velmoran\Biab)",
//                                      "BiabFilename");   // nothing when missing
//   }
//   RegistryWriteString(RegistryRoot::CurrentUser, R"(SOFTWARE\Velmoran\Biab)",
//                       "BiabFilename", path);           // creates the key when missing
//
// Key paths use backslashes between names; key and value names are compared without regard to
// ASCII case. The empty value name is the key's default (unnamed) value. On this machine the
// registry is kept in files under the desktop folder (platform/Desktop.h).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanel::platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Failures of the registry, and reading a value that is not a string as a string.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool RegistryKeyExists(RegistryRoot root, std::string_view key);

// Creates the key and any missing parents; an existing key is left as it is.
void RegistryCreateKey(RegistryRoot root, std::string_view key);

// The string value; nothing when the key or the value is missing. A value of another type
// throws ERegistryException.
std::optional<std::string> RegistryReadString(RegistryRoot root, std::string_view key,
                                              std::string_view valueName);

// Writes a string value, creating the key when missing.
void RegistryWriteString(RegistryRoot root, std::string_view key, std::string_view valueName,
                         std::string_view value);

// Writes a 32-bit number value (a value that is not a string), creating the key when missing.
void RegistryWriteNumber(RegistryRoot root, std::string_view key, std::string_view valueName,
                         std::uint32_t value);

} // namespace orvanel::platform
