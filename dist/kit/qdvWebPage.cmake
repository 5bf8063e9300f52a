# qdv_add_web_page(TARGET [FOLDER DIR] [TITLE NAME]): TARGET, a program of the kit compiled
# with emscripten, becomes a web page titled NAME (default: TARGET) in DIR (default:
# TARGET-page in the current build folder):
# qdvdemo's own index.html and page.js (the same keys, study panel and "Program ended"),
# qdvdemo.js and qdvdemo.wasm (the program) and qdvdemo.data (the driver and font files
# of QDV_WEB_DATA_DIR). Any static web server can publish the folder.
set(QDV_WEB_PAGE_FILES_DIR ${CMAKE_CURRENT_LIST_DIR}/web CACHE PATH "index.html and page.js of the web pages")
function(qdv_add_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "FOLDER;TITLE" "")
  if(NOT page_TITLE)
    set(page_TITLE ${target})
  endif()
  if(NOT page_FOLDER)
    set(page_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/${target}-page)
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME qdvdemo SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_FOLDER})
  # Asyncify: the program's waits suspend it and return to the browser (no threads, so no
  # cross-origin isolation headers: any static web server will do).
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -fexceptions
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8
    -sINCOMING_MODULE_JS_API=onRuntimeInitialized,preRun,print,printErr,locateFile
    --preload-file ${QDV_WEB_DATA_DIR}@/data)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QDV_WEB_DATA_DIR}/PLANE256.QDV)
  # The page and its script beside the program; the page's title is the program's name,
  # and another program's page describes that program.
  file(READ ${QDV_WEB_PAGE_FILES_DIR}/index.html page)
  if(NOT page_TITLE STREQUAL "qdvdemo")
    string(REPLACE "<title>qdvdemo</title>" "<title>${page_TITLE}</title>" page "${page}")
    string(REGEX REPLACE "<meta name=\"description\" content=\"[^\"]*\">"
           "<meta name=\"description\" content=\"${page_TITLE}, a program drawn with the qdv kit's graphics library on an emulated DOS PC, running in the page.\">"
           page "${page}")
  endif()
  file(WRITE ${page_FOLDER}/index.html "${page}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QDV_WEB_PAGE_FILES_DIR}/index.html)
  add_custom_command(OUTPUT ${page_FOLDER}/page.js
    COMMAND ${CMAKE_COMMAND} -E copy ${QDV_WEB_PAGE_FILES_DIR}/page.js ${page_FOLDER}/page.js
    DEPENDS ${QDV_WEB_PAGE_FILES_DIR}/page.js)
  add_custom_target(${target}_page_files ALL DEPENDS ${page_FOLDER}/page.js)
endfunction()
