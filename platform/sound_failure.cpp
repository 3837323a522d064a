// The sound library's failure codes as LoadResults, in the library's words.
#include "platform/sound.h"

namespace platform {

namespace {

// Turns a sound failure code into a LoadResult by two independent lookups: a switch picks the kind
// that callers can branch on, and a table gives the text. soundLibraryFailure joins them, so a new
// code needs a look at both.
LoadFailure kindOf(int code) {
    switch (code) {
    case soundOk: return LoadFailure::none;
    case soundUnknownFormat: return LoadFailure::damaged;
    case soundLoadFailed: return LoadFailure::unreadable;
    case soundOutOfMemory: return LoadFailure::outOfMemory;
    // Codes without a case land here, known or not: soundInvalidParameter (14) and
    // soundNoFreeChannel (17) also become noDevice.
    default: return LoadFailure::noDevice;
    }
}

const char* textOf(int code) {
    // Indexed by the code itself, so order matters and codes that SoundError lacks keep their
    // entries: soundUnknownFormat (10) must find "Unknown file format" at index 10.
    static const char* const texts[] = {
        "No errors",
        "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
        "This command failed because FSOUND_Init was not called",
        "Error initializing output device.",
        "The output device is already in use and cannot be reused.",
        "Playing the sound failed.",
        "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        "Error setting cooperative level for hardware.",
        "Error creating hardware sound buffer.",
        "File not found",
        "Unknown file format",
        "Error loading file",
        "Not enough memory ",
        "The version number of this file format is not supported",
        "An invalid parameter was passed to this function",
        "Tried to use an EAX command on a non EAX enabled channel or output.",
        "Tried to use an advanced EAX2 command on a non EAX2 enabled channel or output.",
        "Failed to allocate a new channel",
        "Recording not supported on this device",
        "Required Mediaplayer codec is not installed",
    };
    // The bound follows the table's size: 19 is the last code with a text, 20 and -1 are not
    // looked up.
    if (code < 0 || code >= int(sizeof texts / sizeof texts[0])) return "Unknown error";
    return texts[code];
}

}  // namespace

LoadResult soundLibraryFailure(int code) { return {kindOf(code), "", textOf(code)}; }

}  // namespace platform
