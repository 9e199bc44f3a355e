# Libraries of the browser build. SDL2, Bullet and SQLite come compiled for WebAssembly from the
# web cache (browser/deps.sh prints its folder; pass it as ES_WEB_DEPS). The header-only libraries are
# Debian's own headers, reached through links to their folders only: the host's /usr/include as a
# whole would shadow the WebAssembly C library. OpenAL is the one built into the compiler.
# Caught C++ exceptions (content errors are reported, not fatal): the compiler's JS-based kind,
# the one its prebuilt C++ library comes in.
add_compile_options(-fexceptions)

# The compiler's C++ library lacks <coroutine>; browser/compat has it over the library's own kind.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/browser/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(ES_WEB_DEPS "" CACHE PATH "The web cache folder made by browser/deps.sh")
if(NOT EXISTS "${ES_WEB_DEPS}/done")
    message(FATAL_ERROR "ES_WEB_DEPS='${ES_WEB_DEPS}' is not a finished web cache; run browser/deps.sh (./web does)")
endif()

set(es_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${es_host_headers}")
foreach(dir glm nlohmann CLI stb)
    if(NOT IS_DIRECTORY "/usr/include/${dir}")
        message(FATAL_ERROR "/usr/include/${dir} is missing; browser/deps.sh installs it")
    endif()
    if(NOT EXISTS "${es_host_headers}/${dir}")
        file(CREATE_LINK "/usr/include/${dir}" "${es_host_headers}/${dir}" SYMBOLIC)
    endif()
endforeach()

function(es_web_interface name)
    cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    if(L_INCLUDES)
        set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}")
    endif()
    if(L_LIBS)
        set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${L_LIBS}")
    endif()
    if(L_OPTIONS)
        set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}"
                                                 INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
    endif()
endfunction()

es_web_interface(glm::glm INCLUDES "${es_host_headers}")
es_web_interface(nlohmann_json::nlohmann_json INCLUDES "${es_host_headers}")
es_web_interface(CLI11::CLI11 INCLUDES "${es_host_headers}")
es_web_interface(SQLite::SQLite3 INCLUDES "${ES_WEB_DEPS}/include" LIBS "${ES_WEB_DEPS}/lib/libsqlite3.a")
es_web_interface(PkgConfig::SDL2 INCLUDES "${ES_WEB_DEPS}/include;${ES_WEB_DEPS}/include/SDL2"
                 LIBS "${ES_WEB_DEPS}/lib/libSDL2.a")
es_web_interface(PkgConfig::OPENAL LIBS "-lopenal")
set(STB_INCLUDE_DIR "${es_host_headers}/stb")
set(BULLET_INCLUDE_DIRS "${ES_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${ES_WEB_DEPS}/lib/libBulletDynamics.a" "${ES_WEB_DEPS}/lib/libBulletCollision.a"
                     "${ES_WEB_DEPS}/lib/libLinearMath.a")

# stb's implementations, as Debian's libstb holds them on the desktop.
add_library(es_web_stb STATIC "${PROJECT_SOURCE_DIR}/browser/stb.c")
target_include_directories(es_web_stb SYSTEM PRIVATE "${STB_INCLUDE_DIR}")
target_compile_options(es_web_stb PRIVATE -w)
set(STB_LIBRARY es_web_stb CACHE STRING "stb's implementations" FORCE)
