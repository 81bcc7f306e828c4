// The PortAudio functions the sound inputs call, opened on the first call (see
// platform/LibraryOnDemand.h): only listening to a microphone or line input, or listing them,
// loads PortAudio and its sound servers' libraries.

#include "listening/ListeningError.h"
#include "platform/LibraryOnDemand.h"

#include <portaudio.h>

namespace {

// The static is built at the first call and shared by the functions below, so a program that never
// asks for a sound input never gets here. ListeningError::Throw is handed over for the library's
// failures.
orvanel::platform::LibraryOnDemand& PortAudio() {
    static orvanel::platform::LibraryOnDemand library(ORVANEL_PORTAUDIO_SONAME, "PortAudio",
                                                      &orvanel::ListeningError::Throw);
    return library;
}

} // namespace

extern "C" {

// These functions bear PortAudio's own names and C linkage, so SoundInput.cpp calls them as if it
// were linked to the library. `real` is the library's function of the same name.
PaError Pa_Initialize(void) {
    ORVANEL_REAL(PortAudio(), Pa_Initialize);
    return real();
}
PaError Pa_Terminate(void) {
    ORVANEL_REAL(PortAudio(), Pa_Terminate);
    return real();
}
const char* Pa_GetErrorText(PaError errorCode) {
    ORVANEL_REAL(PortAudio(), Pa_GetErrorText);
    return real(errorCode);
}
// PortAudio gives a negative error code on failure, and a loop counting up from 0 then runs no
// rounds.
PaDeviceIndex Pa_GetDeviceCount(void) {
    ORVANEL_REAL(PortAudio(), Pa_GetDeviceCount);
    return real();
}
// The structure stays PortAudio's: callers do not free it, and it is gone after Pa_Terminate.
const PaDeviceInfo* Pa_GetDeviceInfo(PaDeviceIndex device) {
    ORVANEL_REAL(PortAudio(), Pa_GetDeviceInfo);
    return real(device);
}
// The callback and userData go through unchanged, so PortAudio calls the caller's function
// directly, on its own thread.
PaError Pa_OpenStream(PaStream** stream, const PaStreamParameters* inputParameters,
                      const PaStreamParameters* outputParameters, double sampleRate,
                      unsigned long framesPerBuffer, PaStreamFlags streamFlags,
                      PaStreamCallback* streamCallback, void* userData) {
    ORVANEL_REAL(PortAudio(), Pa_OpenStream);
    return real(stream, inputParameters, outputParameters, sampleRate, framesPerBuffer, streamFlags,
                streamCallback, userData);
}
PaError Pa_StartStream(PaStream* stream) {
    ORVANEL_REAL(PortAudio(), Pa_StartStream);
    return real(stream);
}
PaError Pa_StopStream(PaStream* stream) {
    ORVANEL_REAL(PortAudio(), Pa_StopStream);
    return real(stream);
}
PaError Pa_CloseStream(PaStream* stream) {
    ORVANEL_REAL(PortAudio(), Pa_CloseStream);
    return real(stream);
}

} // extern "C"
