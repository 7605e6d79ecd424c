#pragma once

#include <SDL.h>

// SDL2, loaded when the sound channel first opens its output instead of when the program starts: it
// brings some thirty libraries (the sound servers', X11's, Wayland's) whose loading took about a tenth
// of the main window's first showing, and the output is opened only when a sound is near.
struct SdlLibrary {
#define NEMORIA_SDL_FUNCTION(name) decltype(&::name) name;
#include "platform/SdlFunctions.inc"
#undef NEMORIA_SDL_FUNCTION
};

// The loaded library, or null when it cannot be loaded: the program then has no sound, as on a
// machine without an audio device. The first call tries; its reason for a failure goes to the log.
const SdlLibrary* LoadSdlLibrary();
