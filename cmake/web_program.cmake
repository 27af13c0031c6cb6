# The web build itself, configured with the Emscripten toolchain by cmake/web_build.cmake: the
# program's layers over the web platform layer (src/web/, with the page's script bridge),
# linked into career-reader.js and career-reader.wasm with the page's own script inside the
# loader. It compiles only what the program in the page uses.

# Every file the site gives is code page 437: transcoding reads each byte for byte.
get_target_property(CAREER_RESUME_SOURCES career_resume SOURCES)
list(FILTER CAREER_RESUME_SOURCES EXCLUDE REGEX "/src/resume/transcoding\\.cpp$")
set_property(TARGET career_resume PROPERTY SOURCES ${CAREER_RESUME_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/src/resume/cp437_only/transcoding.cpp)

target_sources(career_web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src/web/script_page.cpp)

# The page's script, one file per job, joined into the loader in the order src/web/page/order.txt
# gives (the node tests load them in the same order); those under generated/ are made by the
# native build, in CAREER_PAGE_GENERATED.
set(page_scripts ${CMAKE_CURRENT_SOURCE_DIR}/src/web/page)
file(STRINGS ${page_scripts}/order.txt CAREER_PAGE_SCRIPTS)
list(TRANSFORM CAREER_PAGE_SCRIPTS REPLACE "^generated/" "${CAREER_PAGE_GENERATED}/")
list(TRANSFORM CAREER_PAGE_SCRIPTS PREPEND ${page_scripts}/ REGEX "^[^/]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_scripts}/order.txt)
# SHELL: keeps each --pre-js beside its file; CMake would merge the repeated flags.
set(page_pre_js "")
foreach(script ${CAREER_PAGE_SCRIPTS})
  list(APPEND page_pre_js "SHELL:--pre-js ${script}")
endforeach()
add_executable(career-reader src/web_main.cpp)
set_target_properties(career-reader PROPERTIES SUFFIX .js LINK_DEPENDS "${CAREER_PAGE_SCRIPTS}")
target_link_libraries(career-reader PRIVATE career_web)
# ASYNCIFY: key waits and sleeps suspend the program until the page's event or timer. No eval
# of any kind, so the page runs under a policy that allows only 'wasm-unsafe-eval'.
target_link_options(career-reader PRIVATE -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sDYNAMIC_EXECUTION=0 -sENVIRONMENT=web -sFILESYSTEM=0
  -sEXIT_RUNTIME=0 -sINCOMING_MODULE_JS_API=locateFile,preRun,onAbort
  ${page_pre_js})
