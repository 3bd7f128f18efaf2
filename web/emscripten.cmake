# Settings of the browser build (emcmake cmake): Debian's Emscripten with its ready-built
# system libraries; nothing is fetched.

# Wasm's own exceptions: a smaller and faster module than the JavaScript emulation.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The JSON library and CLI11 are header-only. Only their own folders of the host's headers
# are put on the include path: the rest of /usr/include belongs to the host's C library, not
# to wasm's.
find_path(ESCAPE_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(ESCAPE_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ESCAPE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ESCAPE_HOST_HEADERS})
if(NOT EXISTS ${ESCAPE_HOST_HEADERS}/nlohmann)
  file(CREATE_LINK ${ESCAPE_NLOHMANN_INCLUDE}/nlohmann ${ESCAPE_HOST_HEADERS}/nlohmann SYMBOLIC)
endif()
if(NOT EXISTS ${ESCAPE_HOST_HEADERS}/CLI)
  file(CREATE_LINK ${ESCAPE_CLI11_INCLUDE}/CLI ${ESCAPE_HOST_HEADERS}/CLI SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ESCAPE_HOST_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${ESCAPE_HOST_HEADERS})
