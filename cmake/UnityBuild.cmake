# Batched compiling: a target's files are compiled a dozen at a time, so the headers they share are
# read and their templates made once per batch instead of once per file. A full build takes a
# fraction of the time; the price is that names private to one file (its anonymous namespace) must
# not clash with another file's, which a batch build reports at once.
include_guard(GLOBAL)

option(VORRA_UNITY "Compile the libraries' and test programs' files in batches" ON)
# 0 puts all of a target's files in one batch: a build that way finds every clash there is.
set(VORRA_UNITY_BATCH 12 CACHE STRING "Files per batch")
# The UI library batches by folder (vorra_unity_build_by_folder), at most this many files a batch.
set(VORRA_UNITY_FOLDER_BATCH 12 CACHE STRING "Most files per batch of a library batched by folder")

# GCC limits how much inlining may grow a translation unit once the unit is large, and a batch is
# a dozen files' worth: it stopped making small hot functions (a day's comparison in the reports'
# loops) in place, which each file alone gets, and which function missed moved with the batches'
# boundaries. A batch is let inline as its files would on their own.
function(vorra_unity_inline_as_files)
    foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:--param=large-unit-insns=1000000>)
    endforeach()
endfunction()

# vorra_unity_build(<target>...): the targets compile their files in batches.
function(vorra_unity_build)
    if(NOT VORRA_UNITY)
        return()
    endif()
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VORRA_UNITY_BATCH})
    vorra_unity_inline_as_files(${ARGN})
endfunction()

# vorra_unity_build_by_folder(<target>): the target's files compile in batches that never mix two
# folders, a folder's files split evenly into batches of at most VORRA_UNITY_FOLDER_BATCH. A header
# that a few files of several folders include recompiles only their folders' batches, and a file added
# to or removed from one folder reshuffles no other folder's batches. With VORRA_UNITY_BATCH 0 the
# target is one batch, as the others are.
function(vorra_unity_build_by_folder target)
    if(NOT VORRA_UNITY)
        return()
    endif()
    if(VORRA_UNITY_BATCH EQUAL 0)
        vorra_unity_build(${target})
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    set(folders)
    foreach(source ${sources})
        get_filename_component(folder ${source} DIRECTORY)
        file(RELATIVE_PATH folder ${base} ${folder})
        string(MAKE_C_IDENTIFIER "${folder}" folder)
        list(APPEND folders ${folder})
        list(APPEND files_${folder} ${source})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(folder ${folders})
        list(LENGTH files_${folder} count)
        math(EXPR batches "(${count} + ${VORRA_UNITY_FOLDER_BATCH} - 1) / ${VORRA_UNITY_FOLDER_BATCH}")
        math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
        set(index 0)
        foreach(source ${files_${folder}})
            math(EXPR batch "${index} / ${size}")
            set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${folder}_${batch}")
            math(EXPR index "${index} + 1")
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    vorra_unity_inline_as_files(${target})
endfunction()
