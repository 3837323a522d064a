/*
 * Maps the two accepted renderer names to a flag, which any other name leaves unchanged.
 */
#include "app/renderer_option.h"

#include <cstring>

bool parseRenderer(const char* name, bool& openGlEs2, std::string& error) {
    if (std::strcmp(name, "gl") == 0 || std::strcmp(name, "es2") == 0) {
        // Only "gl" and "es2" get here, so the first letter decides.
        openGlEs2 = name[0] == 'e';
        return true;
    }
    error = std::string("unknown renderer '") + name + "': gl or es2";
    return false;
}
