# Precompiled headers for the UI library and the test and benchmark programs: the Qt, standard,
# GoogleTest and Google Benchmark headers that most of their files include are parsed once per target
# instead of once per file. Only headers from outside the tree: a change to one of ours never
# rebuilds a precompiled header.
include_guard(GLOBAL)

option(VORRA_PCH "Precompile the Qt and other outside headers of the UI library and the test and benchmark programs" ON)

set(VORRA_PCH_QT_CORE <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList> <QTemporaryDir>
    <functional> <memory> <optional>)
set(VORRA_PCH_QT_TEST <QSignalSpy> <QTest>)
set(VORRA_PCH_QT_WIDGETS <QAbstractButton> <QApplication> <QLabel> <QLineEdit> <QPainter> <QWidget>)
# What the UI library's files use beyond those: layouts, the standard controls, painting, events,
# accessibility and the values its views hold (a widget file alone reads about 140,000 lines of them).
set(VORRA_PCH_UI <QAbstractItemView> <QAbstractListModel> <QAccessible> <QAccessibleWidget> <QCheckBox>
    <QColor> <QComboBox> <QDateTime> <QDialog> <QEvent> <QFocusEvent> <QFont> <QFontMetrics> <QFuture>
    <QFutureWatcher> <QHBoxLayout> <QHash> <QImage> <QKeyEvent> <QLocale> <QMap> <QMenu> <QMouseEvent>
    <QPainterPath> <QPalette> <QPixmap> <QPointer> <QPushButton> <QScrollArea> <QScrollBar> <QSet> <QStyle>
    <QStyledItemDelegate> <QThreadPool> <QTimer> <QToolButton> <QUrl> <QUuid> <QVBoxLayout> <QVariantAnimation>
    <algorithm> <cmath> <utility> <vector>)

# The headers of one kind of target: TEST or BENCHMARK for a program's framework, with QTEST and
# WIDGETS when its files use Qt's test helpers and widgets; UI for the UI library.
function(vorra_pch_headers out)
    cmake_parse_arguments(PCH "TEST;BENCHMARK;QTEST;WIDGETS;UI" "" "" ${ARGN})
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
    if(PCH_WIDGETS OR PCH_UI)
        list(APPEND headers ${VORRA_PCH_QT_WIDGETS})
    endif()
    if(PCH_UI)
        list(APPEND headers ${VORRA_PCH_UI})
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
