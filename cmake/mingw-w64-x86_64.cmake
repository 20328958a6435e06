# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads).
# TABULON_MINGW_PREFIX names the folder of the cross-built static libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TABULON_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TABULON_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TABULON_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TABULON_MINGW_TRIPLET}-windres)

# The toolchain file is read again for every try_compile: pass the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TABULON_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${TABULON_MINGW_TRIPLET})
if(TABULON_MINGW_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TABULON_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry their C and C++ run-times and the thread library, so they run
# without DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run under wine, through a script that starts a program again when wine
# failed to start it.
find_program(TABULON_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TABULON_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/run-under-wine.sh ${TABULON_WINE})
endif()

# GCC 12 warns falsely about overlapping copies in inlined std::string
# concatenation at -O2 (a known fault of that release); the Linux Debug build,
# which checks the same code, does not optimise and keeps the warning.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
