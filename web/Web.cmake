# The browser build (the `web` preset, emscripten's toolchain): the libraries come from the
# cache tools/setup-web fills, the game is linked into stretchling.js and .wasm with its data
# in stretchling.data, and the page is web/index.html.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/setup-web --where
                OUTPUT_VARIABLE SL_WEB_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE sl_web_where)
if(NOT sl_web_where EQUAL 0)
  message(FATAL_ERROR "the web libraries are not built: run tools/setup-web first")
endif()
message(STATUS "web libraries: ${SL_WEB_DEPS}")

# The game throws and catches load errors; emscripten leaves exceptions off unless asked.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${SL_WEB_DEPS}/include)

# Everything src/platform links: SDL2 with its image and font libraries, Box2D, libsndfile and
# emscripten's own OpenAL (Web Audio).
add_library(sl_web_media INTERFACE)
target_include_directories(sl_web_media SYSTEM INTERFACE ${SL_WEB_DEPS}/include
                                                         ${SL_WEB_DEPS}/include/SDL2)
target_link_libraries(sl_web_media INTERFACE
  ${SL_WEB_DEPS}/lib/libSDL2_ttf.a ${SL_WEB_DEPS}/lib/libfreetype.a
  ${SL_WEB_DEPS}/lib/libSDL2_image.a ${SL_WEB_DEPS}/lib/libSDL2.a
  ${SL_WEB_DEPS}/lib/libbox2d.a ${SL_WEB_DEPS}/lib/libsndfile.a -lopenal)

# The page around the game: its data packed and preloaded (project, scenes, assets and the
# font, at the paths the desktop build reads them from), the browser's frame loop.
function(sl_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,callMain]
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/project.json@/game/project.json"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/scenes@/game/scenes"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/game/assets"
    "SHELL:--preload-file ${font}@${font}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/project.json ${PROJECT_SOURCE_DIR}/web/index.html)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html
            $<TARGET_FILE_DIR:${target}>/index.html)
endfunction()
