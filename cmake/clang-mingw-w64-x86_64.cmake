# The Windows sources compiled by clang instead of g++, with the same mingw-w64 headers and
# C++ library: a second compiler that shows they keep to standard C++ and the Win32 API. CI
# compiles them only: GNU ld warns of every type-information section the two compilers lay
# out differently, which a link of the two would keep.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${HUEFORGE_MINGW})
set(CMAKE_CXX_COMPILER_TARGET ${HUEFORGE_MINGW})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# clang finds mingw-w64's headers itself, but not the C++ library g++ brings.
execute_process(COMMAND ${HUEFORGE_MINGW}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE HUEFORGE_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(HUEFORGE_GCC_LIBS "${HUEFORGE_LIBGCC}" DIRECTORY)
set(CMAKE_CXX_FLAGS_INIT "-isystem ${HUEFORGE_GCC_LIBS}/include/c++ \
-isystem ${HUEFORGE_GCC_LIBS}/include/c++/${HUEFORGE_MINGW}")
