/*
 * Loads a shared library when it is first needed and looks up functions in it; Symbol goes through
 * Handle, and both report trouble through Fail.
 */
#include "platform/LibraryOnDemand.h"

#include <dlfcn.h>
#include <mutex>
#include <stdexcept>

namespace orvanel::platform {

namespace {

std::mutex opening; // the preview, the render and the joystick may come from several threads

} // namespace

LibraryOnDemand::LibraryOnDemand(const char* soname, const char* name, Failure failure)
    : soname_(soname), name_(name), failure_(failure) {}

void LibraryOnDemand::Fail(const std::string& message) const {
    // A failure_ that returns is still followed by the throw, so callers of Handle and Symbol do
    // not get a null pointer.
    if (failure_)
        failure_(message);
    throw std::runtime_error(message);
}

void* LibraryOnDemand::Handle() {
    const std::lock_guard lock(opening);
    if (!handle_) {
        handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            Fail(name_ + " could not be loaded (" + soname_ +
                 "): " + (why ? why : "unknown reason"));
        }
    }
    return handle_;
}

void* LibraryOnDemand::Symbol(const char* function) {
    void* library = Handle();
    // Locked only after Handle has let go of the same mutex, which one thread cannot lock twice.
    const std::lock_guard lock(opening);
    void* found = ::dlsym(library, function);
    if (!found)
        Fail(name_ + " (" + soname_ + ") has no function " + function);
    return found;
}

} // namespace orvanel::platform
