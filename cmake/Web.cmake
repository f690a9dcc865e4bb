# The browser build (Emscripten). Included by the top-level CMakeLists.txt before the engine's libraries.
#
# The same sources as the desktop build, except the back ends that differ in a browser: a file under a back end's
# browser/ folder takes the place of the file of the same name beside it (the frame loop and window, the HTTP
# worker and the client's URL rules, the crash reporter).

# The SDL libraries are built static for the page, under their -static names.
foreach(library SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
  if(NOT TARGET ${library} AND TARGET ${library}-static)
    add_library(${library} INTERFACE IMPORTED)
    target_link_libraries(${library} INTERFACE ${library}-static)
  endif()
endforeach()

# libsndfile is linked static, so the decoders it was built with come along (its pkg-config file names them only
# for a static link).
pkg_check_modules(SNDFILE_WITH_DECODERS REQUIRED IMPORTED_TARGET sndfile flac ogg vorbis vorbisenc opus)
set_property(TARGET PkgConfig::SNDFILE APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SNDFILE_WITH_DECODERS)

# C++20's <coroutine>, which this Emscripten's C++ library has only under std::experimental.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)

# The engine reports content errors by exceptions, so they are caught in the browser as on the desktop.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Swaps the files of LIST in each FOLDER for their browser/ twins.
function(leapling_browser_sources list)
  set(sources ${${list}})
  foreach(folder ${ARGN})
    file(GLOB twins CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/browser/*.cpp)
    foreach(twin ${twins})
      get_filename_component(name ${twin} NAME)
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${name})
      list(APPEND sources ${twin})
    endforeach()
  endforeach()
  set(${list} ${sources} PARENT_SCOPE)
endfunction()

# The page: leapling.js and leapling.wasm, the content packed once into leapling.data (found where an installed
# game keeps it, share/leapling beside bin/), and index.html around them.
function(leapling_browser_page target)
  set(page ${CMAKE_SOURCE_DIR}/src/engine/sdl/browser)
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    -sENVIRONMENT=web
    --pre-js ${page}/page.pre.js
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/share/leapling)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/page.pre.js)
  # The content is packed again whenever any of it changes.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html $<TARGET_FILE_DIR:${target}>/index.html)
endfunction()
