# Installs the desktop-integration files into a scratch prefix and checks them with the desktop's own
# tools: the .desktop file, the AppStream metainfo beside it, the MIME package and the icon.
# Tools passed empty were not found at configure time; their checks are skipped.
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DDESKTOP_FILE_VALIDATE=...] [-DAPPSTREAMCLI=...]
#         [-DUPDATE_MIME_DATABASE=...] -P CheckInstalledTree.cmake

function(run_check)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message(STATUS "${ARGV0}:\n${output}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}")
    endif()
    set(check_output "${output}" PARENT_SCOPE)
endfunction()

function(require_file path)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
run_check(${CMAKE_COMMAND} --install "${BUILD_DIR}" --component desktop_integration --prefix "${PREFIX}")

set(desktop_file share/applications/zeliToDoSimple.desktop)
require_file(${desktop_file})
require_file(share/icons/hicolor/scalable/apps/zeliToDoSimple.svg)
require_file(share/mime/packages/zeliToDoSimple.xml)
require_file(share/metainfo/example.korvan.zelitodosimple.metainfo.xml)

if(DESKTOP_FILE_VALIDATE)
    run_check(${DESKTOP_FILE_VALIDATE} "${PREFIX}/${desktop_file}")
    # It fails only on errors; its warnings point at real mistakes too (hints are advice).
    if(check_output MATCHES "warning:|error:")
        message(FATAL_ERROR "desktop-file-validate complained")
    endif()
endif()

if(APPSTREAMCLI)
    # validate-tree also checks that the metainfo file is named after its id and finds its launcher.
    run_check(${APPSTREAMCLI} validate-tree --no-net "${PREFIX}")
endif()

if(UPDATE_MIME_DATABASE)
    set(ENV{XDG_DATA_HOME} "${PREFIX}/share")
    run_check(${UPDATE_MIME_DATABASE} "${PREFIX}/share/mime")
    file(READ "${PREFIX}/share/mime/globs2" globs)
    foreach(glob *.zelitodosimple *.zelitodo)
        string(FIND "${globs}" "application/x-zelitodosimple:${glob}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the MIME database does not map ${glob}")
        endif()
    endforeach()
endif()
