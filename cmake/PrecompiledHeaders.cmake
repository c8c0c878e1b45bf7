# Precompiled headers for the test and benchmark programs: the Qt, GoogleTest and Google Benchmark
# headers that most of their files include are parsed once per program instead of once per file.
include_guard(GLOBAL)

option(VORRA_PCH "Precompile the Qt, GoogleTest and Google Benchmark headers of the test and benchmark programs" ON)

set(VORRA_PCH_QT_CORE <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList> <QTemporaryDir>
    <functional> <memory> <optional>)
set(VORRA_PCH_QT_TEST <QSignalSpy> <QTest>)
set(VORRA_PCH_QT_WIDGETS <QAbstractButton> <QApplication> <QLabel> <QLineEdit> <QPainter> <QWidget>)

# The headers of one kind of program: TEST or BENCHMARK for its framework, with QTEST and WIDGETS when
# its files use Qt's test helpers and widgets.
function(vorra_pch_headers out)
    cmake_parse_arguments(PCH "TEST;BENCHMARK;QTEST;WIDGETS" "" "" ${ARGN})
    set(headers ${VORRA_PCH_QT_CORE})
    if(PCH_TEST)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    if(PCH_BENCHMARK)
        list(APPEND headers <benchmark/benchmark.h>)
    endif()
    if(PCH_QTEST)
        list(APPEND headers ${VORRA_PCH_QT_TEST})
    endif()
    if(PCH_WIDGETS)
        list(APPEND headers ${VORRA_PCH_QT_WIDGETS})
    endif()
    set(${out} ${headers} PARENT_SCOPE)
endfunction()

# vorra_precompile_headers(<target> <kind>...): the target precompiles the headers of its kind.
function(vorra_precompile_headers target)
    if(NOT VORRA_PCH)
        return()
    endif()
    vorra_pch_headers(headers ${ARGN})
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# vorra_share_precompiled_headers(<group> <target> <kind>...): programs of one file each share one
# precompiled header per group, made by the group's first program. A group's programs link the same
# libraries, so that they compile with the same flags.
function(vorra_share_precompiled_headers group target)
    if(NOT VORRA_PCH)
        return()
    endif()
    get_property(first GLOBAL PROPERTY VORRA_PCH_GROUP_${group})
    if(first)
        target_precompile_headers(${target} REUSE_FROM ${first})
    else()
        set_property(GLOBAL PROPERTY VORRA_PCH_GROUP_${group} ${target})
        vorra_precompile_headers(${target} ${ARGN})
    endif()
endfunction()
