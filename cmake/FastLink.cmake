# The test programs and the benchmarks link with lld where the compiler can use it: each links the
# large static libraries of the layers it tests, which lld does in a fifth of the default linker's
# time. The program and everything that installs with it keep the system's default linker.
include_guard(GLOBAL)
include(CheckLinkerFlag)

check_linker_flag(CXX -fuse-ld=lld VORRA_HAS_LLD)

# vorra_link_fast(): the programs made in the calling folder link with lld.
macro(vorra_link_fast)
    if(VORRA_HAS_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endmacro()
