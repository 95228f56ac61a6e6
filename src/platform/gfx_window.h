// The handshake between the window and the graphics device, inside the platform layer only.
// The window code calls gfx_prepare_window() before SDL_CreateWindow, adds gfx_window_flags() to
// its flags, and hands the window over with gfx_attach_window() before the device is opened.
#pragma once
#include <SDL.h>

// Sets the OpenGL attributes the device needs (3.3 core, double buffered). The window's own
// framebuffer needs no depth: the picture is drawn into a target of its own.
void gfx_prepare_window();
uint32_t gfx_window_flags();  // SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI
void gfx_attach_window(SDL_Window* window);
SDL_Window* gfx_attached_window();
