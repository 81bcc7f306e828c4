/*
 * Exercises the registry calls by writing keys and values and looking them up again. Lookups go by
 * root, key path and value name, with case ignored in path and name. A missing value reads as
 * nullopt, while one of the wrong type throws. The first test begins by expecting its key to be
 * absent, so it needs a store without that key.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace orvanel::platform {
namespace {

constexpr const char* kKey = R"(SOFTWARE\Velmoran\Biab)";

TEST(Registry, WrittenValuesReadBackByRootKeyAndNameIgnoringCase) {
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::CurrentUser, kKey));
    EXPECT_EQ(RegistryReadString(RegistryRoot::CurrentUser, kKey, "BiabFilename"), std::nullopt);

    RegistryWriteString(RegistryRoot::CurrentUser, kKey, "BiabFilename", "/opt/bb/bbw.exe");
    // An empty name addresses the key's default value, and the line break must survive storage.
    RegistryWriteString(RegistryRoot::CurrentUser, kKey, "", "default\nwith a line break");

    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::CurrentUser, kKey));
    // Writing to the deeper key also made its parent exist.
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::CurrentUser, R"(software\VELMORAN)"));
    EXPECT_EQ(
        RegistryReadString(RegistryRoot::CurrentUser, R"(Software\velmoran\BIAB)", "biabfilename"),
        "/opt/bb/bbw.exe");
    EXPECT_EQ(RegistryReadString(RegistryRoot::CurrentUser, kKey, ""),
              "default\nwith a line break");
    EXPECT_EQ(RegistryReadString(RegistryRoot::CurrentUser, kKey, "Other"), std::nullopt);
    // The other root is a different tree.
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, kKey));

    // Another spelling of the name must replace the value, not add a second one beside it.
    RegistryWriteString(RegistryRoot::CurrentUser, kKey, "BIABFILENAME", "/b/bbw.exe");
    EXPECT_EQ(RegistryReadString(RegistryRoot::CurrentUser, kKey, "BiabFilename"), "/b/bbw.exe");
}

TEST(Registry, KeysWithDotsAndSpacesAreKeptApart) {
    const char* a = R"(SOFTWARE\Classes\Applications\BBW.EXE\shell\open\command)";
    // Differs from the first path only by a space for the dot, so storage that folded both into
    // one character would find it.
    const char* b = R"(SOFTWARE\Classes\Applications\BBW EXE\shell\open\command)";
    RegistryCreateKey(RegistryRoot::LocalMachine, a);
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, a));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, b));
    // Walked like a file path, this would arrive at the existing SOFTWARE key.
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, R"(SOFTWARE\..\SOFTWARE)"));
    // A subkey named like the values' storage does not disturb the values.
    RegistryWriteString(RegistryRoot::LocalMachine, a, "", "\"C:\\BB\\bbw.exe\" /s %1");
    RegistryCreateKey(RegistryRoot::LocalMachine, std::string(a) + "\\values");
    EXPECT_EQ(RegistryReadString(RegistryRoot::LocalMachine, a, ""), "\"C:\\BB\\bbw.exe\" /s %1");
}

TEST(Registry, ReadingANumberAsAStringThrows) {
    RegistryWriteNumber(RegistryRoot::LocalMachine, R"(SOFTWARE\Numbers)", "Count", 7);
    // The lower-case name must still find the number, since a miss would give nullopt and no
    // exception.
    EXPECT_THROW(RegistryReadString(RegistryRoot::LocalMachine, R"(SOFTWARE\Numbers)", "count"),
                 ERegistryException);
}

} // namespace
} // namespace orvanel::platform
