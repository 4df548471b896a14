/*
 * Asks SDL for the window's X11 handles, reads its contents from the X server and converts them to
 * float colours. Width and height stay zero until the image is in hand, so each early return gives
 * an empty result with a zero size.
 */
#include "tests/support/WindowGrab.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

std::vector<engine::Color> GrabWindow(SDL_Window* window, int& width, int& height) {
    width = height = 0;
    SDL_SysWMinfo info;
    // SDL needs the caller's version filled in before SDL_GetWindowWMInfo, which otherwise fails.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    XSync(display, False);  // what the window was last given is on the screen before it is read
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return {};
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    width = attributes.width;
    height = attributes.height;
    // Scales one channel to 0..1: with mask 0xff00 the shift is 8, and pixel 0x338000 gives 0x80 /
    // 0xff, about 0.502.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask) return 0.0f;
        const int shift = std::countr_zero(mask);
        return static_cast<float>((pixel & mask) >> shift) / static_cast<float>(mask >> shift);
    };
    std::vector<engine::Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // An XImage starts at the top row, so y = 0 reads row height - 1.
            unsigned long p = XGetPixel(image, x, height - 1 - y);
            pixels[static_cast<size_t>(y) * width + x] = engine::Color(
                channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask), 1.0f);
        }
    XDestroyImage(image);
    return pixels;
}
