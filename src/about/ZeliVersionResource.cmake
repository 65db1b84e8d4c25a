# zeli_add_version_resource(<target>
#     [FILE_VERSION a.b.c.d] [PRODUCT_VERSION text] [FILE_DESCRIPTION text]
#     [COMMENTS text] [LEGAL_COPYRIGHT text])
#
# Gives <target> the program's version resource: a VS_VERSIONINFO block built at compile time and
# placed in the ELF section ".zeli_version", where TVersionInfo finds it in the executable file.
# The same values also produce <target>.rc, the resource script a Windows build would compile.
# Defaults: the top-level project's version and the program's own texts.
#
# src/about is configured after src/app, so callers elsewhere include this file first.

include_guard(GLOBAL)

# Splits "a.b.c.d" into four numbers 0..65535 (missing parts are 0).
function(_zeli_version_numbers text out_var)
    string(REPLACE "." ";" parts "${text}")
    list(LENGTH parts count)
    if(count GREATER 4)
        message(FATAL_ERROR "Version \"${text}\" has more than four parts")
    endif()
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    foreach(part IN LISTS parts)
        if(NOT part MATCHES "^[0-9]+$" OR part GREATER 65535)
            message(FATAL_ERROR "Version \"${text}\" needs four numbers from 0 to 65535")
        endif()
    endforeach()
    set(${out_var} "${parts}" PARENT_SCOPE)
endfunction()

function(_zeli_cpp_string_literal text out_var)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    set(${out_var} "u\"${text}\"" PARENT_SCOPE)
endfunction()

function(_zeli_rc_string_literal text out_var)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\"\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    set(${out_var} "\"${text}\\0\"" PARENT_SCOPE)
endfunction()

function(zeli_add_version_resource target)
    # Kept inside the function: the file is included once, but called from many directories.
    set(default_PRODUCT_VERSION "1.0.0.0")
    set(default_FILE_DESCRIPTION "zeliToDo - Simple, a to-do list in the system tray")
    set(default_COMMENTS "Keeps plain lists of things to do, one file per list.")
    set(default_LEGAL_COPYRIGHT "Copyright © 2024 Korvan")
    set(company_name "Korvan")
    set(product_name "zeliToDo - Simple")

    cmake_parse_arguments(PARSE_ARGV 1 arg ""
        "FILE_VERSION;PRODUCT_VERSION;FILE_DESCRIPTION;COMMENTS;LEGAL_COPYRIGHT" "")
    if(NOT DEFINED arg_FILE_VERSION)
        set(arg_FILE_VERSION "${CMAKE_PROJECT_VERSION}")
    endif()
    foreach(field PRODUCT_VERSION FILE_DESCRIPTION COMMENTS LEGAL_COPYRIGHT)
        if(NOT DEFINED arg_${field})
            set(arg_${field} "${default_${field}}")
        endif()
    endforeach()

    _zeli_version_numbers("${arg_FILE_VERSION}" file_numbers)
    # A product version that is not dotted numbers still goes in as text; its fixed numbers are then 0.
    if(arg_PRODUCT_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
        _zeli_version_numbers("${arg_PRODUCT_VERSION}" product_numbers)
    else()
        set(product_numbers 0 0 0 0)
    endif()
    string(REPLACE ";" "." file_version_text "${file_numbers}")
    string(REPLACE ";" ", " VERSION_FILE_NUMBERS "${file_numbers}")
    string(REPLACE ";" ", " VERSION_PRODUCT_NUMBERS "${product_numbers}")
    string(REPLACE ";" "," VERSION_RC_FILE_NUMBERS "${file_numbers}")
    string(REPLACE ";" "," VERSION_RC_PRODUCT_NUMBERS "${product_numbers}")

    set(keys CompanyName FileDescription FileVersion InternalName LegalCopyright
             OriginalFilename ProductName ProductVersion Comments)
    set(value_CompanyName "${company_name}")
    set(value_FileDescription "${arg_FILE_DESCRIPTION}")
    set(value_FileVersion "${file_version_text}")
    set(value_InternalName "${target}")
    set(value_LegalCopyright "${arg_LEGAL_COPYRIGHT}")
    set(value_OriginalFilename "${target}.exe")
    set(value_ProductName "${product_name}")
    set(value_ProductVersion "${arg_PRODUCT_VERSION}")
    set(value_Comments "${arg_COMMENTS}")

    set(VERSION_STRINGS_CPP "")
    set(VERSION_STRINGS_RC "")
    foreach(key IN LISTS keys)
        _zeli_cpp_string_literal("${value_${key}}" cpp_value)
        _zeli_rc_string_literal("${value_${key}}" rc_value)
        string(APPEND VERSION_STRINGS_CPP "    {u\"${key}\", ${cpp_value}},\n")
        string(APPEND VERSION_STRINGS_RC "            VALUE \"${key}\", ${rc_value}\n")
    endforeach()

    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_version")
    set(template_dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version")
    configure_file("${template_dir}/version_values.h.in" "${out_dir}/version_values.h" @ONLY)
    configure_file("${template_dir}/version_resource.cpp.in" "${out_dir}/version_resource.cpp" @ONLY)
    configure_file("${template_dir}/version.rc.in" "${out_dir}/${target}.rc" @ONLY)

    target_sources(${target} PRIVATE "${out_dir}/version_resource.cpp")
    target_include_directories(${target} PRIVATE "${out_dir}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
endfunction()
