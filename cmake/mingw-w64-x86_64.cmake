# Cross-compiles the Windows programs and tests with Debian's mingw-w64 (the
# POSIX-threads variant, whose C++ runtime has std::thread and std::mutex),
# linked statically so that each .exe imports only KERNEL32 and msvcrt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FARSPAN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FARSPAN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FARSPAN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FARSPAN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FARSPAN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run under Wine: ctest starts each test, and the discovery of the
# tests of an executable, through it (never the build itself).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
