# The web program: when em++ (Debian's emscripten), the VGA font of fonts-pc and python3 with
# PIL are there, a second configure with the Emscripten toolchain builds it in web-build/, and
# its files and the page's own files are gathered in web/ (src/web/README.md lists them).
set(CAREER_WEB_BUILT OFF)
option(CAREER_WEB "Build the web program where em++ is installed" ON)
if(NOT CAREER_WEB OR CAREER_FUZZ)
  return()
endif()
set(CAREER_WEB_FONT /usr/share/fonts/pc/Px_IBM_VGA9.ttf)
set(CAREER_WEB_FONT_COPYRIGHT /usr/share/doc/fonts-pc/copyright)
find_program(CAREER_EMXX em++)

# Debian's PIL belongs to Debian's python3, which another python3 earlier on PATH may hide.
set(CAREER_WEB_PYTHON "")
foreach(candidate python3 /usr/bin/python3)
  find_program(python_${candidate} NAMES ${candidate} NO_CACHE)
  if(python_${candidate} AND NOT CAREER_WEB_PYTHON)
    execute_process(COMMAND ${python_${candidate}} -c "import PIL" RESULT_VARIABLE no_pil
      OUTPUT_QUIET ERROR_QUIET)
    if(no_pil EQUAL 0)
      set(CAREER_WEB_PYTHON ${python_${candidate}})
    endif()
  endif()
endforeach()

# emcc runs JavaScript tools that need the Node modules Debian installs beside its own node,
# where this machine's node may not look.
set(CAREER_NODE_MODULES "")
foreach(candidate /usr/share/nodejs /usr/lib/nodejs)
  if(NOT CAREER_NODE_MODULES AND EXISTS ${candidate}/acorn)
    set(CAREER_NODE_MODULES ${candidate})
  endif()
endforeach()

set(CAREER_WEB_MISSING "")
if(NOT CAREER_EMXX)
  list(APPEND CAREER_WEB_MISSING "em++ (emscripten)")
endif()
if(NOT EXISTS ${CAREER_WEB_FONT})
  list(APPEND CAREER_WEB_MISSING "${CAREER_WEB_FONT} (fonts-pc)")
endif()
if(NOT CAREER_WEB_PYTHON)
  list(APPEND CAREER_WEB_MISSING "python3 with PIL (python3-pil)")
endif()
if(CAREER_WEB_MISSING)
  list(JOIN CAREER_WEB_MISSING ", " missing)
  message(STATUS "Web program: off (missing ${missing})")
  set(CAREER_WEB_BUILT OFF)
  return()
endif()
message(STATUS "Web program: on (${CAREER_EMXX})")
set(CAREER_WEB_BUILT ON)

include(ExternalProject)
get_filename_component(emxx_real ${CAREER_EMXX} REALPATH)
get_filename_component(emscripten_root ${emxx_real} DIRECTORY)
set(CAREER_EMSCRIPTEN_TOOLCHAIN ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
set(web_build ${CMAKE_CURRENT_BINARY_DIR}/web-build)
set(CAREER_WEB_DIR ${CMAKE_CURRENT_BINARY_DIR}/web)
set(emcc_environment ${CMAKE_COMMAND} -E env NODE_PATH=${CAREER_NODE_MODULES})
ExternalProject_Add(career_web_program
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}
  BINARY_DIR ${web_build}
  CONFIGURE_COMMAND ${emcc_environment} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
    -G ${CMAKE_GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${CAREER_EMSCRIPTEN_TOOLCHAIN}
    -DCMAKE_BUILD_TYPE=MinSizeRel -DCAREER_TESTS=OFF -DCAREER_WERROR=${CAREER_WERROR}
    -DCAREER_PAGE_GENERATED=${CAREER_PAGE_GENERATED}
  DEPENDS career_page_tables
  BUILD_COMMAND ${emcc_environment} ${CMAKE_COMMAND} --build <BINARY_DIR> --target career-reader
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${web_build}/career-reader.js ${web_build}/career-reader.wasm
  USES_TERMINAL_BUILD ON)

# The glyphs are drawn from the program's own code page 437 table.
add_executable(career_cp437_code_points src/web/tools/cp437_code_points.cpp)
target_link_libraries(career_cp437_code_points PRIVATE career_pc)
set(web_sources ${CMAKE_CURRENT_SOURCE_DIR}/src/web)
add_custom_command(OUTPUT ${CAREER_WEB_DIR}/vga-9x16.png
  COMMAND career_cp437_code_points > ${CMAKE_CURRENT_BINARY_DIR}/cp437-code-points.txt
  COMMAND ${CAREER_WEB_PYTHON} ${web_sources}/tools/make_glyph_bitmap.py ${CAREER_WEB_FONT}
    ${CMAKE_CURRENT_BINARY_DIR}/cp437-code-points.txt ${CAREER_WEB_DIR}/vga-9x16.png
  DEPENDS career_cp437_code_points ${web_sources}/tools/make_glyph_bitmap.py ${CAREER_WEB_FONT}
  VERBATIM)
# The page's icon, a glyph of the same sheet.
add_executable(career_make_favicon src/publish/tools/make_favicon.cpp)
target_link_libraries(career_make_favicon PRIVATE career_publish)
add_custom_command(OUTPUT ${CAREER_WEB_DIR}/favicon.png
  COMMAND career_make_favicon ${CAREER_WEB_DIR}/vga-9x16.png ${CAREER_WEB_DIR}/favicon.png
  DEPENDS career_make_favicon ${CAREER_WEB_DIR}/vga-9x16.png VERBATIM)
set(font_licence_sources ${web_sources}/font-attribution.txt)
if(EXISTS ${CAREER_WEB_FONT_COPYRIGHT})
  list(APPEND font_licence_sources ${CAREER_WEB_FONT_COPYRIGHT})
endif()
add_custom_command(OUTPUT ${CAREER_WEB_DIR}/font-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E cat ${font_licence_sources} > ${CAREER_WEB_DIR}/font-LICENSE.txt
  DEPENDS ${font_licence_sources} VERBATIM)
# The page's start script stands apart from the loader, so it can say when the loader fails.
add_custom_command(OUTPUT ${CAREER_WEB_DIR}/career-start.js
  COMMAND ${CMAKE_COMMAND} -E copy ${web_sources}/start.js ${CAREER_WEB_DIR}/career-start.js
  DEPENDS ${web_sources}/start.js VERBATIM)
set(CAREER_WEB_FILES ${CAREER_WEB_DIR}/career-reader.js ${CAREER_WEB_DIR}/career-reader.wasm
  ${CAREER_WEB_DIR}/career-start.js ${CAREER_WEB_DIR}/index.html ${CAREER_WEB_DIR}/career-reader.css
  ${CAREER_WEB_DIR}/vga-9x16.png ${CAREER_WEB_DIR}/favicon.png ${CAREER_WEB_DIR}/font-LICENSE.txt)
add_custom_command(OUTPUT ${CAREER_WEB_DIR}/career-reader.js ${CAREER_WEB_DIR}/career-reader.wasm
  ${CAREER_WEB_DIR}/index.html ${CAREER_WEB_DIR}/career-reader.css
  COMMAND ${CMAKE_COMMAND} -E copy ${web_build}/career-reader.js ${web_build}/career-reader.wasm
    ${web_sources}/index.html ${web_sources}/career-reader.css ${CAREER_WEB_DIR}/
  DEPENDS career_web_program ${web_build}/career-reader.js ${web_build}/career-reader.wasm
    ${web_sources}/index.html ${web_sources}/career-reader.css
  VERBATIM)
file(MAKE_DIRECTORY ${CAREER_WEB_DIR})
add_custom_target(career_web_site ALL DEPENDS ${CAREER_WEB_FILES})

# The web tests: the page in headless Chromium through a real HTTP server on 127.0.0.1,
# every screen compared with the program's own run of the same keys (tests/web/).
if(CAREER_TESTS)
  add_executable(career_web_reference_screens tests/web/reference_screens.cpp)
  target_link_libraries(career_web_reference_screens PRIVATE career_web career_host)
  set(CAREER_WEB_TEST_PYTHON "")
  foreach(candidate python3 /usr/bin/python3)
    find_program(python_${candidate} NAMES ${candidate} NO_CACHE)
    if(python_${candidate} AND NOT CAREER_WEB_TEST_PYTHON)
      execute_process(COMMAND ${python_${candidate}} -c "import selenium, PIL"
        RESULT_VARIABLE no_selenium OUTPUT_QUIET ERROR_QUIET)
      if(no_selenium EQUAL 0)
        set(CAREER_WEB_TEST_PYTHON ${python_${candidate}})
      endif()
    endif()
  endforeach()
  find_program(CAREER_CHROMIUM NAMES chromium chromium-browser)
  find_program(CAREER_CHROMEDRIVER chromedriver)
  if(CAREER_WEB_TEST_PYTHON AND CAREER_CHROMIUM AND CAREER_CHROMEDRIVER)
    set(web_test_command ${CAREER_WEB_TEST_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/run_web_tests.py
      --web-dir ${CAREER_WEB_DIR}
      --reference $<TARGET_FILE:career_web_reference_screens>
      --viewer $<TARGET_FILE:career-reader>
      --code-points ${CMAKE_CURRENT_BINARY_DIR}/cp437-code-points.txt
      --palette ${CAREER_PAGE_GENERATED}/palette.txt
      --publisher $<TARGET_FILE:career-publish>
      --chromium ${CAREER_CHROMIUM} --chromedriver ${CAREER_CHROMEDRIVER}
      --examples ${CMAKE_CURRENT_SOURCE_DIR}/examples
      --axe ${CMAKE_CURRENT_BINARY_DIR}/npm/node_modules/axe-core/axe.min.js)
    # axe-core, pinned, from the npm registry into the build tree, before the tests that use it.
    add_test(NAME web.InstallAxe COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/install_axe.sh
      ${CMAKE_CURRENT_BINARY_DIR}/npm)
    set_tests_properties(web.InstallAxe PROPERTIES LABELS web TIMEOUT 300
      FIXTURES_SETUP career_axe)
    foreach(group Screens Utf8 Keys Pointer Layout Print Starting CannotStart Problems Picture
        Blinking Accessibility Preview)
      add_test(NAME web.${group} COMMAND ${web_test_command} ${group})
      set_tests_properties(web.${group} PROPERTIES LABELS web TIMEOUT 300
        FIXTURES_REQUIRED career_axe)
    endforeach()
  else()
    message(STATUS "Web tests: off (they need python3-selenium, chromium and chromium-driver)")
  endif()
endif()
