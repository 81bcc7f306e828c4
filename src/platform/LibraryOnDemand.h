#pragma once
// A shared library opened the first time one of its functions is called, not when the program
// starts: FluidSynth and SDL bring some forty libraries of their own, which the dynamic loader
// would otherwise open and bind before the first window is shown. Each such library has one
// file of forwarding functions with the library's own names and declarations (the compiler
// checks them against the library's header), so the code that calls it is unchanged.

#include <string>

namespace orvanel::platform {

class LibraryOnDemand {
public:
    // soname: the file name the dynamic loader looks for; name: the library as a user knows it.
    LibraryOnDemand(const char* soname, const char* name);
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

    std::string soname_;
    std::string name_;
    void* handle_ = nullptr;
};

} // namespace orvanel::platform
