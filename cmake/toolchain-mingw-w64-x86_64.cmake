# Cross-builds rpcalc.dll (x86-64 Windows) with Debian's mingw-w64 toolchain
# (packages g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64):
#   cmake -S . -B build/dll -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake \
#     -DRPCALC_BUILD_TESTS=OFF -DRPCALC_BUILD_TOOLS=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RPCALC_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "mingw-w64 tool prefix")
set(CMAKE_C_COMPILER ${RPCALC_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${RPCALC_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${RPCALC_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RPCALC_MINGW_PREFIX})
# Programs (code generators, scripts) come from the build machine; headers
# and libraries only from the Windows target tree; packages (an installed
# cross-built rpcalc) also from the prefixes the caller names.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Cross-built programs (host tests) run under wine.
find_program(RPCALC_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(RPCALC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RPCALC_WINE})
endif()
