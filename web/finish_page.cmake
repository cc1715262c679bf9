# Finishes the page in PAGE (beside the program emscripten wrote there): the
# page's own files from FROM, the painting worker's script PAINTER as
# life_painter.js, the service worker with the list of files it
# keeps offline (each with its size, which a copy must have to be kept) and a cache name made from their contents (a new build is a
# new cache, which replaces the old one at the next visit), and a gzipped
# copy beside every file for servers that send precompressed files.
# Usage: cmake -DFROM=web -DPAGE=build-web/page -DPAINTER=platform/web/web_painter.js -P web/finish_page.cmake
cmake_minimum_required(VERSION 3.18)
file(GLOB OWN_FILES ${FROM}/*.html ${FROM}/*.js ${FROM}/*.css ${FROM}/*.svg ${FROM}/*.webmanifest)
list(REMOVE_ITEM OWN_FILES ${FROM}/sw.js)
file(COPY ${OWN_FILES} DESTINATION ${PAGE})
configure_file(${PAINTER} ${PAGE}/life_painter.js COPYONLY)

set(FILES life.js life.wasm life_painter.js)
foreach(file ${OWN_FILES})
  get_filename_component(name ${file} NAME)
  list(APPEND FILES ${name})
endforeach()
list(SORT FILES)
set(CONTENTS "")
set(LIST "")
file(SIZE ${PAGE}/index.html index_size)
set(LIST "  ['./', ${index_size}],\n")
foreach(name ${FILES})
  file(SHA256 ${PAGE}/${name} sum)
  file(SIZE ${PAGE}/${name} size)
  string(APPEND CONTENTS "${name} ${sum}\n")
  string(APPEND LIST "  ['${name}', ${size}],\n")
endforeach()
string(SHA256 BUILD "${CONTENTS}")
string(SUBSTRING ${BUILD} 0 16 BUILD)
file(READ ${FROM}/sw.js WORKER)
string(REPLACE "@BUILD@" "${BUILD}" WORKER "${WORKER}")
string(REPLACE "  @FILES@\n" "${LIST}" WORKER "${WORKER}")
file(WRITE ${PAGE}/sw.js.new "${WORKER}")
file(RENAME ${PAGE}/sw.js.new ${PAGE}/sw.js)

file(GLOB STALE ${PAGE}/*.gz)
if(STALE)
  file(REMOVE ${STALE})
endif()
foreach(name ${FILES} sw.js)
  execute_process(COMMAND gzip -9 -n -k -f ${PAGE}/${name} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${PAGE}/${name} failed")
  endif()
endforeach()
