// The libsndfile functions the program (and its tests) call, opened on the first call (see
// platform/LibraryOnDemand.h): rendered sound files here, takes in the listening layer. A
// program that never writes or reads a sound file never loads libsndfile and its codecs.

#include "platform/LibraryOnDemand.h"

#include <sndfile.h>
#include <stdexcept>
#include <string>

namespace {

orvanel::platform::LibraryOnDemand& Sndfile() {
    static orvanel::platform::LibraryOnDemand library(ORVANEL_SNDFILE_SONAME, "libsndfile");
    return library;
}

} // namespace

extern "C" {

// A missing library is told the way libsndfile tells any file it cannot open: no file, and
// the reason from sf_strerror(nullptr). Every other function has a file, so the library.
SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) {
    try {
        ORVANEL_REAL(Sndfile(), sf_open);
        return real(path, mode, info);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}
const char* sf_strerror(SNDFILE* file) {
    try {
        ORVANEL_REAL(Sndfile(), sf_strerror);
        return real(file);
    } catch (const std::runtime_error& e) {
        thread_local std::string why;
        why = e.what();
        return why.c_str();
    }
}
int sf_command(SNDFILE* file, int command, void* data, int size) {
    ORVANEL_REAL(Sndfile(), sf_command);
    return real(file, command, data, size);
}
sf_count_t sf_readf_short(SNDFILE* file, short* frames, sf_count_t count) {
    ORVANEL_REAL(Sndfile(), sf_readf_short);
    return real(file, frames, count);
}
sf_count_t sf_writef_short(SNDFILE* file, const short* frames, sf_count_t count) {
    ORVANEL_REAL(Sndfile(), sf_writef_short);
    return real(file, frames, count);
}
sf_count_t sf_readf_float(SNDFILE* file, float* frames, sf_count_t count) {
    ORVANEL_REAL(Sndfile(), sf_readf_float);
    return real(file, frames, count);
}
sf_count_t sf_writef_float(SNDFILE* file, const float* frames, sf_count_t count) {
    ORVANEL_REAL(Sndfile(), sf_writef_float);
    return real(file, frames, count);
}
sf_count_t sf_write_float(SNDFILE* file, const float* samples, sf_count_t count) {
    ORVANEL_REAL(Sndfile(), sf_write_float);
    return real(file, samples, count);
}
int sf_close(SNDFILE* file) {
    ORVANEL_REAL(Sndfile(), sf_close);
    return real(file);
}

} // extern "C"
