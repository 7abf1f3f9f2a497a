// The Windows load notification: the library's only operating-system call.
// Hosts load rpcalc.dll and call the exports on any thread; the library keeps
// no per-thread state, so it asks not to be told about thread attach and
// detach and does no other work at load or unload.
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
#endif
