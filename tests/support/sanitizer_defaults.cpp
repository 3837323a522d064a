#include <dlfcn.h>

#include <climits>
#include <string>

// Leak reports for allocations that the GL driver, the windowing libraries and
// the sound stack keep for the life of the process (they free them at exit, or
// never). Our own code is never suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libX11.so\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libglapi.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:ld-linux-x86-64.so\n"
           "leak:_dlerror_run\n";
}

// SDL unloads the OpenGL driver when its last window closes, and what the
// driver still holds then comes from no module that a suppression above could
// name ("<unknown module>"). Loaded once more here, never to be unloaded, the
// software driver keeps its name to the end. It lies in dri/ beside Mesa's
// EGL library.
namespace {

const bool softwareDriverKept = [] {
    void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW);
    if (!egl) return false;
    char folder[PATH_MAX] = "";
    const bool kept = dlinfo(egl, RTLD_DI_ORIGIN, folder) == 0 &&
                      dlopen((std::string(folder) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    dlclose(egl);
    return kept;
}();

}  // namespace

// The leak check does not walk thread-local storage: this runtime misreads
// the dynamic TLS that the GL driver sets up and crashes at exit ("Tracer
// caught signal 11"), depending on the memory layout of the run. Nothing of
// ours lives in thread-local storage; what the dynamic loader and dlerror
// keep there is suppressed above.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

// An allocation that cannot be had throws std::bad_alloc, as it does without
// the sanitizer, instead of ending the test: what the program makes of
// running out of memory is tested.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
