# Precompiled headers: the heavy library headers are compiled once per build instead of once per
# source file. cmake/Precompiled.h (GLM and the standard library) serves the engine and the programs;
# cmake/PrecompiledJson.h adds the JSON library for the targets whose sources mostly read content
# (es_use_pch(target OWNER es_pch_json)); the tests' header (cmake/PrecompiledTest.h) adds the test
# framework. Each header is owned by a one-file object
# library, which builds first; the other targets reuse its result, so their compile options must
# agree with it (they do: warnings and sanitizers are set alike on every target, and a header that
# no longer fits is an error, -Winvalid-pch under ES_WERROR).
if(EMSCRIPTEN)
    set(_es_pch_default OFF) # the browser build keeps its own include set-up
else()
    set(_es_pch_default ON)
endif()
option(ES_PCH "Compile the heavy library headers once into precompiled headers" ${_es_pch_default})

# es_pch_owner(name HEADER file LIBS ...): the object library that compiles HEADER, with the
# include folders of LIBS.
function(es_pch_owner name)
    cmake_parse_arguments(P "" "HEADER" "LIBS" ${ARGN})
    set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own source file.\n")
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE ${P_LIBS})
    target_precompile_headers(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${P_HEADER}>)
    es_warnings(${name})
endfunction()

# es_use_pch(target [OWNER name]): builds target's C++ sources with the precompiled header of the
# owner (es_pch unless named).
function(es_use_pch target)
    cmake_parse_arguments(P "" "OWNER" "" ${ARGN})
    if(NOT P_OWNER)
        set(P_OWNER es_pch)
    endif()
    if(ES_PCH)
        target_precompile_headers(${target} REUSE_FROM ${P_OWNER})
    endif()
endfunction()

if(ES_PCH)
    # SDL's flags ask for _REENTRANT, which would set the SDL users' sources apart from the header.
    # It only selects a POSIX level that the C++ compiler's _GNU_SOURCE already exceeds.
    if(TARGET PkgConfig::SDL2)
        get_target_property(_sdl_options PkgConfig::SDL2 INTERFACE_COMPILE_OPTIONS)
    endif()
    if(_sdl_options)
        list(REMOVE_ITEM _sdl_options -D_REENTRANT)
        set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "${_sdl_options}")
    endif()
    # ccache leaves sources built with a precompiled header uncached unless told that it need not
    # check their macros and times; a launcher named ccache gets those settings for this build.
    find_program(ES_ENV_PROGRAM env REQUIRED)
    foreach(lang C CXX)
        set(_launcher "")
        if(CMAKE_${lang}_COMPILER_LAUNCHER)
            list(GET CMAKE_${lang}_COMPILER_LAUNCHER 0 _launcher)
        endif()
        if(_launcher MATCHES "(^|/)ccache$")
            string(REPLACE "," ";" _sloppiness "$ENV{CCACHE_SLOPPINESS}")
            list(APPEND _sloppiness pch_defines time_macros include_file_mtime include_file_ctime)
            list(REMOVE_DUPLICATES _sloppiness)
            string(REPLACE ";" "," _sloppiness "${_sloppiness}")
            set(CMAKE_${lang}_COMPILER_LAUNCHER ${ES_ENV_PROGRAM} CCACHE_SLOPPINESS=${_sloppiness}
                                                ${CMAKE_${lang}_COMPILER_LAUNCHER})
        endif()
    endforeach()
    es_pch_owner(es_pch HEADER ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h LIBS glm::glm)
    es_pch_owner(es_pch_json HEADER ${PROJECT_SOURCE_DIR}/cmake/PrecompiledJson.h
                 LIBS glm::glm nlohmann_json::nlohmann_json)
endif()
