find_program(DOTNET dotnet REQUIRED)
set_property(GLOBAL APPEND PROPERTY JOB_POOLS dotnet=1)

# Builds a C# project, and the projects in its sibling folders that it refers to, into <target>/ of the current
# build folder.
function(add_managed_program target project)
    cmake_path(ABSOLUTE_PATH project)
    cmake_path(GET project PARENT_PATH folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/../*.cs ${folder}/../*.csproj)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target})
    add_custom_command(
        OUTPUT ${output}.stamp
        COMMAND ${DOTNET} build ${project} --configuration Release --disable-build-servers --nologo --verbosity quiet
                --artifacts-path ${output}.artifacts -p:OutDir=${output}/
        COMMAND ${CMAKE_COMMAND} -E touch ${output}.stamp
        DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/Directory.Build.props
        COMMENT "Building C# project ${target}"
        JOB_POOL dotnet
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output}.stamp)
endfunction()
