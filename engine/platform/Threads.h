#pragma once
// Whether this build may start threads. The browser build has none (no SharedArrayBuffer, so no
// cross-origin isolation headers are needed to serve it): work the desktop hands to a worker
// thread runs on the main thread there, between frames.
namespace engine::Threads {

#ifdef __EMSCRIPTEN__
inline constexpr bool available = false;
#else
inline constexpr bool available = true;
#endif

}  // namespace engine::Threads
