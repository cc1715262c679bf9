// Choosing the renderer. With a GPU, SDL's default (OpenGL) renderer is the
// fast one. Without one (a virtual X server such as Xvfb or a VNC server, or
// a desktop without acceleration) OpenGL runs on a software rasteriser that
// costs more per frame and much more at start-up than SDL's own software
// renderer, so that one is used there.
#include <SDL_syswm.h>

#include <cstring>
#include <initializer_list>

#include "platform/sdl/sdl_window.h"

namespace {
// True when the window's X server offers direct rendering on a GPU. A server
// that offers none of these extensions can only run OpenGL in software.
// Other systems (Wayland, ...) are taken to have a GPU.
bool x_server_has_gpu(SDL_Window* window)
{
    Display* display = nullptr;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(sdl_xlib_function(window, "XQueryExtension", &display));
    if (query == nullptr)
        return true;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode, event, error;
        if (query(display, name, &opcode, &event, &error))
            return true;
    }
    return false;
}

// True when an OpenGL renderer turned out to draw on the CPU after all.
bool runs_gl_in_software(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned GL_RENDERER_NAME = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER_NAME)) : nullptr;
    if (!name)
        return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, soft))
            return true;
    return false;
}

SDL_Renderer* create_software(SDL_Window* window)
{
    // Without this, SDL would back the window's surface with a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
}  // namespace

SDL_Renderer* sdl_create_renderer(SDL_Window* window)
{
    // A renderer asked for by name through SDL's own variable is used as it is.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked)
        return SDL_CreateRenderer(window, -1, 0);
    if (!x_server_has_gpu(window))
        return create_software(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && runs_gl_in_software(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = create_software(window);
    }
    return renderer ? renderer : create_software(window);
}
