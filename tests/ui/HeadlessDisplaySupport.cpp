// A bare X server (xvfb without a window manager) lacks the window-manager
// atoms that JUCE only looks up, never creates, so the first top-level window
// of the test process (an alert window, a popup menu) fails with BadAtom.
// Before main runs, intern those atoms on a connection of our own and keep
// it open so that the server does not reset and forget them.

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        display = openDisplay (nullptr);
        if (display == nullptr)
            return;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);
        // The connection stays open for the life of the process on purpose.
    }

    void* display = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;
}
