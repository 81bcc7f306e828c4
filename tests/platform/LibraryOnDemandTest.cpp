// Libraries opened on their first call (FluidSynth, SDL, listening's): found functions work, and
// what is missing is said by name instead of ending the program.

#ifndef _WIN32
#include "platform/LibraryOnDemand.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace orvanel::platform {
namespace {

TEST(LibraryOnDemand, AFunctionOfTheLibraryIsCalledAsItsHeaderDeclaresIt) {
    LibraryOnDemand maths("libm.so.6", "the maths library");
    const auto cube = maths.Resolve<double(double)>("cbrt");
    EXPECT_DOUBLE_EQ(cube(27.0), 3.0);
}

struct Missing {
    const char* Soname;
    const char* Function;
    const char* Said; // a part of the message
};

TEST(LibraryOnDemand, WhatIsMissingIsSaidWithTheLibrarysName) {
    const Missing cases[] = {
        {"libno-such-library.so.9", "anything",
         "Nothing could not be loaded (libno-such-library.so.9)"},
        {"libm.so.6", "no_such_function", "Nothing (libm.so.6) has no function no_such_function"},
    };
    for (const Missing& c : cases) {
        LibraryOnDemand library(c.Soname, "Nothing");
        try {
            library.Symbol(c.Function);
            ADD_FAILURE() << c.Soname << " " << c.Function << " was found";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.Said), std::string::npos) << e.what();
        }
    }
}

// A layer's own error, as listening says a missing aubio, RtMidi or PortAudio.
struct LayerError : std::runtime_error {
    using std::runtime_error::runtime_error;
    [[noreturn]] static void Throw(const std::string& message) { throw LayerError(message); }
};

TEST(LibraryOnDemand, ALayerSaysWhatIsMissingWithItsOwnError) {
    for (const char* soname : {"libno-such-library.so.9", "libm.so.6"}) {
        LibraryOnDemand library(soname, "Nothing", &LayerError::Throw);
        try {
            library.Symbol("no_such_function");
            ADD_FAILURE() << soname << " has it";
        } catch (const LayerError& e) {
            EXPECT_NE(std::string(e.what()).find(soname), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace orvanel::platform
#endif
