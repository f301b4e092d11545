# The show library's sources in the browser build: the window and the recording backends give
# way to the browser's (platform/web); the parts of them that only compute (the frame clock,
# the overlay and its font, frame pictures, the exact audio clock) are shared with it. The video
# backend is compiled for the command line's check of a video's name; the linker keeps only that.
list(FILTER TROX_SOURCES EXCLUDE REGEX "/platform/(sdl|capture)/|/show/choose_backend\\.cpp$|/show/web_main\\.cpp$")
foreach(shared sdl/frame_clock sdl/overlay sdl/tiny_font capture/frame_image capture/exact_audio
               capture/progress_bar capture/video_backend capture/ffmpeg_pipe capture/yuv_frame)
  list(APPEND TROX_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/${shared}.cpp)
endforeach()
# Wasm SIMD: the plain page kernels are written so that the compiler vectorises them.
add_compile_options(-msimd128)
# The show ends its runs and reports its failures with C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
