# Cross-building the Windows console program on Debian with mingw-w64 (the POSIX-threads
# variant, g++-mingw-w64-x86-64-posix). Programs built for the host's tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HUEFORGE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HUEFORGE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HUEFORGE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HUEFORGE_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${HUEFORGE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
