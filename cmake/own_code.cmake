# What every target of our own is built with. The compiler's run-time libraries are linked in, so that a binary needs
# no DLL of the toolchain.
add_library(own_code INTERFACE)
target_include_directories(own_code INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(own_code INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
target_compile_options(own_code INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
target_link_options(own_code INTERFACE -static)

set(DIST_DIR ${PROJECT_BINARY_DIR}/dist)

# Makes a target a deliverable: in dist/, with ASLR and DEP on, and stripped in a release build.
function(ship target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR})
    target_link_options(${target} PRIVATE LINKER:--dynamicbase,--high-entropy-va,--nxcompat $<$<CONFIG:Release>:-s>)
    # As Microsoft's linker marks them. For MinGW's default of 5.02, Windows keeps some behaviour of XP's.
    target_link_options(${target} PRIVATE LINKER:--major-subsystem-version,6,--minor-subsystem-version,0)
endfunction()
