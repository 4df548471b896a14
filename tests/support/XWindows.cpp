/*
 * Reads windows back from the X server and asks them to close. For a window of this process the
 * X11 handles come from SDL; a window known by its title is looked up over a new connection to the
 * display, closed again on return. Both ways of grabbing end in Grab, which does the pixel
 * conversion.
 */
#include "tests/support/XWindows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <memory>

namespace {

// The mask's lowest set bit gives the shift: mask 0xff0000 shifts by 16, and a channel value of
// 0xff becomes 1.0. An empty mask returns early, as it would lead to an invalid shift and a
// division by zero.
float Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0.0f;
    const int shift = std::countr_zero(mask);
    return static_cast<float>((pixel & mask) >> shift) / static_cast<float>(mask >> shift);
}

// The size is set only after XGetImage succeeds, so a failure leaves it zero along with the empty
// result.
std::vector<engine::Color> Grab(Display* display, ::Window window, int& width, int& height) {
    width = height = 0;
    XSync(display, False);  // what the window was last given is on the screen before it is read
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    width = attributes.width;
    height = attributes.height;
    std::vector<engine::Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // X counts rows from the top and the result from the bottom, so the row is mirrored.
            unsigned long p = XGetPixel(image, x, height - 1 - y);
            pixels[static_cast<size_t>(y) * width + x] = engine::Color(
                Channel(p, image->red_mask), Channel(p, image->green_mask), Channel(p, image->blue_mask), 1.0f);
        }
    XDestroyImage(image);
    return pixels;
}

using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

// A null name makes Xlib use DISPLAY. The pointer may hold null when no connection is made, and
// its deleter is not run then.
DisplayPtr OpenDisplay() { return DisplayPtr(XOpenDisplay(nullptr), XCloseDisplay); }

/// The child of the root window titled `title`; 0 when there is none.
::Window Titled(Display* display, const std::string& title) {
    ::Window root = 0, parent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    // The search ends at the first match, so among windows with equal titles the earliest in the
    // server's list is taken.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name) found = children[i];
            // Xlib allocated the name, so it must go back through XFree, whether it matched or
            // not.
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

std::vector<engine::Color> GrabWindow(SDL_Window* window, int& width, int& height) {
    width = height = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return Grab(info.info.x11.display, info.info.x11.window, width, height);
}

std::vector<engine::Color> GrabWindowTitled(const std::string& title, int& width, int& height) {
    width = height = 0;
    DisplayPtr display = OpenDisplay();
    if (!display) return {};
    ::Window window = Titled(display.get(), title);
    return window ? Grab(display.get(), window, width, height) : std::vector<engine::Color>{};
}

bool CloseWindowTitled(const std::string& title) {
    DisplayPtr display = OpenDisplay();
    if (!display) return false;
    ::Window window = Titled(display.get(), title);
    if (!window) return false;
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs: the first names the protocol, the second carries
    // the time.
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display.get(), window, False, NoEventMask, &close);
    XSync(display.get(), False);
    // True means that the request was sent; the other program may still be closing its window.
    return true;
}
