# The browser build of the game: elemental-steps.js + .wasm + .data, and our own page beside them.
# The content is packed into the page's file system (/Resources, /ProjectSettings.json) and read
# by the same Resources code; saved data lives in /save, which browser/pre.js keeps in IndexedDB.
set_target_properties(elemental-steps PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_options(elemental-steps PRIVATE
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sDISABLE_EXCEPTION_CATCHING=0
    -fexceptions
    -lidbfs.js
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/browser/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/Src/Resources@/Resources"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/Src/ProjectSettings.json@/ProjectSettings.json")
set_property(TARGET elemental-steps APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/browser/pre.js")
# Content changes repack the data file.
file(GLOB_RECURSE es_web_content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Src/*")
set_property(TARGET elemental-steps APPEND PROPERTY LINK_DEPENDS ${es_web_content})

# The page itself; a change to it re-runs the configure step, which copies it again.
configure_file("${PROJECT_SOURCE_DIR}/browser/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
