# Cross-building for arm64 Linux with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DPARTICULAS_WINDOW=OFF
# Programs are linked statically, so that qemu-aarch64 runs them with no
# arm64 system beside it; ctest runs test programs through it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Libraries and headers from the cross toolchain's own tree only; tools
# (gzip for the manual pages) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(PARTICULAS_QEMU_AARCH64 qemu-aarch64)
if(PARTICULAS_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PARTICULAS_QEMU_AARCH64})
endif()
