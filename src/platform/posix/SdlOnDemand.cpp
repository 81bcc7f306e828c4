// The SDL functions the joystick reads, opened on the first call (see LibraryOnDemand.h): a
// program that never steps the tempo from a joystick never loads SDL.

#include "platform/LibraryOnDemand.h"

#include <SDL.h>

namespace {

// One handle serves all the wrappers below. As a function-local static it is built by the first
// call and not at program start, and the language lets only one thread build it.
orvanel::platform::LibraryOnDemand& Sdl() {
    static orvanel::platform::LibraryOnDemand library(ORVANEL_SDL2_SONAME, "SDL2");
    return library;
}

} // namespace

extern "C" {

// These definitions have the names, C linkage and signatures that SDL.h declares, so the linker
// binds the joystick code's calls to them instead of asking for SDL itself. ORVANEL_REAL provides
// real, the library's function of the same name, and arguments and result pass through unchanged.
// A further SDL function needs its own wrapper here.
SDL_bool SDL_SetHint(const char* name, const char* value) {
    ORVANEL_REAL(Sdl(), SDL_SetHint);
    return real(name, value);
}
int SDL_InitSubSystem(Uint32 flags) {
    ORVANEL_REAL(Sdl(), SDL_InitSubSystem);
    return real(flags);
}
int SDL_NumJoysticks(void) {
    ORVANEL_REAL(Sdl(), SDL_NumJoysticks);
    return real();
}
void SDL_JoystickUpdate(void) {
    ORVANEL_REAL(Sdl(), SDL_JoystickUpdate);
    real();
}
// The joystick belongs to the library that real was taken from, so it goes back through
// SDL_JoystickClose below, which uses the same Sdl().
SDL_Joystick* SDL_JoystickOpen(int device_index) {
    ORVANEL_REAL(Sdl(), SDL_JoystickOpen);
    return real(device_index);
}
void SDL_JoystickClose(SDL_Joystick* joystick) {
    ORVANEL_REAL(Sdl(), SDL_JoystickClose);
    real(joystick);
}
SDL_bool SDL_JoystickGetAttached(SDL_Joystick* joystick) {
    ORVANEL_REAL(Sdl(), SDL_JoystickGetAttached);
    return real(joystick);
}
int SDL_JoystickNumAxes(SDL_Joystick* joystick) {
    ORVANEL_REAL(Sdl(), SDL_JoystickNumAxes);
    return real(joystick);
}
int SDL_JoystickNumButtons(SDL_Joystick* joystick) {
    ORVANEL_REAL(Sdl(), SDL_JoystickNumButtons);
    return real(joystick);
}
int SDL_JoystickNumHats(SDL_Joystick* joystick) {
    ORVANEL_REAL(Sdl(), SDL_JoystickNumHats);
    return real(joystick);
}
Sint16 SDL_JoystickGetAxis(SDL_Joystick* joystick, int axis) {
    ORVANEL_REAL(Sdl(), SDL_JoystickGetAxis);
    return real(joystick, axis);
}
Uint8 SDL_JoystickGetButton(SDL_Joystick* joystick, int button) {
    ORVANEL_REAL(Sdl(), SDL_JoystickGetButton);
    return real(joystick, button);
}
Uint8 SDL_JoystickGetHat(SDL_Joystick* joystick, int hat) {
    ORVANEL_REAL(Sdl(), SDL_JoystickGetHat);
    return real(joystick, hat);
}

} // extern "C"
