# What the Emscripten build needs beside the toolchain file.

# nlohmann is header-only; the build must not see the rest of /usr/include, so a folder of
# its own holds only that library.
set(json_root ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${json_root})
if(NOT EXISTS ${json_root}/nlohmann)
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
  endif()
  file(CREATE_LINK /usr/include/nlohmann ${json_root}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${json_root})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# clang (not GCC) warns of typeid(*pointer) having effects; the desktop build checks the rest.
add_compile_options(-Wno-potentially-evaluated-expression)
# The game throws and catches (save reading); wasm exceptions keep that cheap.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's C++ library lacks a few C++20 pieces; they come from one shim header,
# so the game's sources build unchanged.
add_compile_options(-include ${CMAKE_SOURCE_DIR}/src/platform/web/LibraryGaps.h)
