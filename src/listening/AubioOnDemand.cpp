// The aubio functions the sound listener calls, opened on the first call (see
// platform/LibraryOnDemand.h): aubio brings FFmpeg's libraries, which only listening to sound
// needs.

#include "listening/ListeningError.h"
#include "platform/LibraryOnDemand.h"

#include <aubio/aubio.h>

namespace {

// One library object serves all the forwarders below: the static local is built on the first call
// to any of them, and the language guarantees that this happens once even when several threads
// arrive together.
orvanel::platform::LibraryOnDemand& Aubio() {
    static orvanel::platform::LibraryOnDemand library(ORVANEL_AUBIO_SONAME, "aubio",
                                                      &orvanel::ListeningError::Throw);
    return library;
}

} // namespace

extern "C" {

// This has C linkage and aubio's own name, so a call written against aubio's header can link to
// this forwarder; the signature must therefore stay exactly as that header declares it. The macro
// supplies `real`, which receives the arguments unchanged.
aubio_pitch_t* new_aubio_pitch(const char_t* method, uint_t buf_size, uint_t hop_size,
                               uint_t samplerate) {
    ORVANEL_REAL(Aubio(), new_aubio_pitch);
    return real(method, buf_size, hop_size, samplerate);
}
void del_aubio_pitch(aubio_pitch_t* o) {
    ORVANEL_REAL(Aubio(), del_aubio_pitch);
    real(o);
}
uint_t aubio_pitch_set_unit(aubio_pitch_t* o, const char_t* mode) {
    ORVANEL_REAL(Aubio(), aubio_pitch_set_unit);
    return real(o, mode);
}
uint_t aubio_pitch_set_silence(aubio_pitch_t* o, smpl_t silence) {
    ORVANEL_REAL(Aubio(), aubio_pitch_set_silence);
    return real(o, silence);
}
void aubio_pitch_do(aubio_pitch_t* o, const fvec_t* in, fvec_t* out) {
    ORVANEL_REAL(Aubio(), aubio_pitch_do);
    real(o, in, out);
}
smpl_t aubio_pitch_get_confidence(aubio_pitch_t* o) {
    ORVANEL_REAL(Aubio(), aubio_pitch_get_confidence);
    return real(o);
}
fvec_t* new_fvec(uint_t length) {
    ORVANEL_REAL(Aubio(), new_fvec);
    return real(length);
}
void del_fvec(fvec_t* s) {
    ORVANEL_REAL(Aubio(), del_fvec);
    real(s);
}

} // extern "C"
