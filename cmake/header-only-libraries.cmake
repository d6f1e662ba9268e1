# CLI11, fmt and nlohmann-json for a cross build, header-only: their headers (and
# nothing else of the machine's /usr/include) are copied into the build tree, and
# find_package finds them through configuration files written beside them, as
# the same targets the native build links. fmt's compiled part comes from its
# header-only mode.
set(TORVANE_HEADER_ONLY_INCLUDE ${PROJECT_BINARY_DIR}/header-only/include)
set(header_only_packages
    # package         target                           headers   definitions
    "CLI11|CLI11::CLI11|CLI|"
    "fmt|fmt::fmt|fmt|FMT_HEADER_ONLY=1"
    "nlohmann_json|nlohmann_json::nlohmann_json|nlohmann|"
)
foreach(entry IN LISTS header_only_packages)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 package)
    list(GET fields 1 target)
    list(GET fields 2 headers)
    list(GET fields 3 definitions)
    if(NOT IS_DIRECTORY /usr/include/${headers})
        message(FATAL_ERROR "/usr/include/${headers} is missing: install the native ${package} headers (scripts/deps.sh)")
    endif()
    file(COPY /usr/include/${headers} DESTINATION ${TORVANE_HEADER_ONLY_INCLUDE})
    string(TOLOWER ${package} config_name)
    file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${config_name}-config.cmake
        "if(NOT TARGET ${target})\n"
        "    add_library(${target} INTERFACE IMPORTED)\n"
        "    set_target_properties(${target} PROPERTIES\n"
        "        INTERFACE_INCLUDE_DIRECTORIES \"${TORVANE_HEADER_ONLY_INCLUDE}\"\n"
        "        INTERFACE_COMPILE_DEFINITIONS \"${definitions}\")\n"
        "endif()\n")
endforeach()
