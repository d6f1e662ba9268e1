# A library of files a generator writes into ${TORVANE_GENERATED_DIR}: linking it
# makes them includable from there, and generated first. NAME_files is the target
# that generates them, for steps that copy them.
function(torvane_generated_library name)
    add_custom_target(${name}_files DEPENDS ${ARGN})
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${TORVANE_GENERATED_DIR})
    add_dependencies(${name} ${name}_files)
endfunction()
