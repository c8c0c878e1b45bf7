# Batched compiling: a target's files are compiled a dozen at a time, so the headers they share are
# read and their templates made once per batch instead of once per file. A full build takes a
# fraction of the time; the price is that names private to one file (its anonymous namespace) must
# not clash with another file's, which a batch build reports at once.
include_guard(GLOBAL)

option(VORRA_UNITY "Compile the libraries' and test programs' files in batches" ON)
# 0 puts all of a target's files in one batch: a build that way finds every clash there is.
set(VORRA_UNITY_BATCH 12 CACHE STRING "Files per batch")

# vorra_unity_build(<target>...): the targets compile their files in batches.
function(vorra_unity_build)
    if(NOT VORRA_UNITY)
        return()
    endif()
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VORRA_UNITY_BATCH})
endfunction()
