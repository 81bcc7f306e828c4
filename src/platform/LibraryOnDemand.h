#pragma once
// A shared library opened the first time one of its functions is called, not when the program
// starts: FluidSynth and SDL bring some forty libraries of their own, which the dynamic loader
// would otherwise open and bind before the first window is shown; aubio, libsndfile, RtMidi and
// PortAudio (listening, sound files) bring over a hundred more. Each such library has one file
// of forwarding functions with the library's own names and declarations (the compiler checks
// them against the library's header), so the code that calls it is unchanged.

#include <string>

namespace orvanel::platform {

class LibraryOnDemand {
public:
    // Called with the message when the library or a function is missing, so that a layer can
    // say it with its own kind of error; a std::runtime_error is thrown when it returns.
    using Failure = void (*)(const std::string& message);

    // soname: the file name the dynamic loader looks for; name: the library as a user knows it.
    LibraryOnDemand(const char* soname, const char* name, Failure failure = nullptr);
    LibraryOnDemand(const LibraryOnDemand&) = delete;
    LibraryOnDemand& operator=(const LibraryOnDemand&) = delete;

    // The library's function of that name; throws when the library or the function is missing.
    void* Symbol(const char* function);

    // A function of the library, typed as its header declares it.
    template <typename Function> Function* Resolve(const char* function) {
        return reinterpret_cast<Function*>(Symbol(function));
    }

private:
    void* Handle();
    [[noreturn]] void Fail(const std::string& message) const;

    std::string soname_;
    std::string name_;
    Failure failure_;
    void* handle_ = nullptr;
};

} // namespace orvanel::platform

// In a forwarding function: `real`, the library's own function of the same name, looked up once.
#define ORVANEL_REAL(library, function)                                                            \
    static auto* const real = (library).Resolve<decltype(function)>(#function)
