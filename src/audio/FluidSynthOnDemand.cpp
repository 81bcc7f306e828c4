// The FluidSynth functions the program (and its tests) call, opened on the first call (see
// platform/LibraryOnDemand.h): a program that never plays or renders never loads FluidSynth.

#include "platform/LibraryOnDemand.h"

#include <fluidsynth.h>

namespace {

// Built on the first call and shared by the wrappers below, so they look up their functions
// through one library object; the language makes its construction happen once even if two threads
// get here together.
orvanel::platform::LibraryOnDemand& FluidSynth() {
    static orvanel::platform::LibraryOnDemand library(ORVANEL_FLUIDSYNTH_SONAME, "FluidSynth");
    return library;
}

} // namespace

extern "C" {

// These definitions carry the library's own names with C linkage, so ordinary calls elsewhere in
// the program land here, and each signature has to agree with fluidsynth.h. Nothing here catches a
// failure to open the library, so it reaches the caller as an exception and not as a null pointer.
fluid_settings_t* new_fluid_settings(void) {
    ORVANEL_REAL(FluidSynth(), new_fluid_settings);
    return real();
}
void delete_fluid_settings(fluid_settings_t* settings) {
    ORVANEL_REAL(FluidSynth(), delete_fluid_settings);
    real(settings);
}
int fluid_settings_setint(fluid_settings_t* settings, const char* name, int val) {
    ORVANEL_REAL(FluidSynth(), fluid_settings_setint);
    return real(settings, name, val);
}
int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double val) {
    ORVANEL_REAL(FluidSynth(), fluid_settings_setnum);
    return real(settings, name, val);
}
int fluid_settings_setstr(fluid_settings_t* settings, const char* name, const char* str) {
    ORVANEL_REAL(FluidSynth(), fluid_settings_setstr);
    return real(settings, name, str);
}
// Hands back the previously installed function, which a caller needs if it wants to restore it.
fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void* data) {
    ORVANEL_REAL(FluidSynth(), fluid_set_log_function);
    return real(level, fun, data);
}
fluid_synth_t* new_fluid_synth(fluid_settings_t* settings) {
    ORVANEL_REAL(FluidSynth(), new_fluid_synth);
    return real(settings);
}
void delete_fluid_synth(fluid_synth_t* synth) {
    ORVANEL_REAL(FluidSynth(), delete_fluid_synth);
    real(synth);
}
// The result is the sound font's id, or FLUID_FAILED.
int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
    ORVANEL_REAL(FluidSynth(), fluid_synth_sfload);
    return real(synth, filename, reset_presets);
}
int fluid_synth_noteon(fluid_synth_t* synth, int chan, int key, int vel) {
    ORVANEL_REAL(FluidSynth(), fluid_synth_noteon);
    return real(synth, chan, key, vel);
}
int fluid_synth_noteoff(fluid_synth_t* synth, int chan, int key) {
    ORVANEL_REAL(FluidSynth(), fluid_synth_noteoff);
    return real(synth, chan, key);
}
// val runs from 0 to 16383, with 8192 for no bend.
int fluid_synth_pitch_bend(fluid_synth_t* synth, int chan, int val) { // the sound takes' slides
    ORVANEL_REAL(FluidSynth(), fluid_synth_pitch_bend);
    return real(synth, chan, val);
}
int fluid_synth_program_change(fluid_synth_t* synth, int chan, int program) {
    ORVANEL_REAL(FluidSynth(), fluid_synth_program_change);
    return real(synth, chan, program);
}
int fluid_synth_all_sounds_off(fluid_synth_t* synth, int chan) {
    ORVANEL_REAL(FluidSynth(), fluid_synth_all_sounds_off);
    return real(synth, chan);
}
int fluid_synth_get_active_voice_count(fluid_synth_t* synth) {
    ORVANEL_REAL(FluidSynth(), fluid_synth_get_active_voice_count);
    return real(synth);
}
// len counts frames per channel. Sample i goes to lout[loff + i * lincr], and likewise on the
// right: separate buffers take offsets of 0 and steps of 1, one interleaved buffer takes offsets 0
// and 1 and steps of 2.
int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr,
                            void* rout, int roff, int rincr) {
    ORVANEL_REAL(FluidSynth(), fluid_synth_write_float);
    return real(synth, len, lout, loff, lincr, rout, roff, rincr);
}
// func runs on the driver's own thread with data as its first argument, so what data points to
// must live until the driver is deleted.
fluid_audio_driver_t* new_fluid_audio_driver2(fluid_settings_t* settings, fluid_audio_func_t func,
                                              void* data) {
    ORVANEL_REAL(FluidSynth(), new_fluid_audio_driver2);
    return real(settings, func, data);
}
void delete_fluid_audio_driver(fluid_audio_driver_t* driver) {
    ORVANEL_REAL(FluidSynth(), delete_fluid_audio_driver);
    real(driver);
}

} // extern "C"
