# giftshow-player.html: the page with the player beside it (.js, .wasm); build.sh puts both inside,
# deflated (player_page.mjs), to make the template that giftshow-pack fills with a show's files. The scenes' loops stay blocking: ASYNCIFY unwinds them
# where the realisation waits for the page (animation frames, dialogs).
add_executable(giftshow-player ${CMAKE_CURRENT_SOURCE_DIR}/WebMain.cpp)
target_link_libraries(giftshow-player PRIVATE giftcommon giftshowcore giftweb)
set(GIFT_PLAYER_PAGE ${CMAKE_CURRENT_SOURCE_DIR}/page.html)
set_target_properties(giftshow-player PROPERTIES SUFFIX ".html" LINK_DEPENDS ${GIFT_PLAYER_PAGE})
target_link_options(giftshow-player PRIVATE
  --shell-file ${GIFT_PLAYER_PAGE}
  # The page stays as written: Debian's emcc 3.1.6 also fails calling its HTML minifier.
  -sMINIFY_HTML=0
  -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_GiftWebKey','_GiftWebQuit','_GiftWebRenderAudio']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']")

# ---- ASYNCIFY: only what can be on the stack when the program waits for the page ----
# binaryen's own analysis takes any indirect call for one that may wait and instruments nearly the
# whole program, the drawing included (a frame then costs about a third more). The same program is
# linked first with its function names (giftshow-player-names, never shipped), asyncify_list.py
# finds in it every function that can reach a wait, and the player instruments only those.
add_executable(giftshow-player-names ${CMAKE_CURRENT_SOURCE_DIR}/WebMain.cpp)
target_link_libraries(giftshow-player-names PRIVATE giftcommon giftshowcore giftweb)
set_target_properties(giftshow-player-names PROPERTIES SUFFIX ".js" EXCLUDE_FROM_ALL TRUE)
target_link_options(giftshow-player-names PRIVATE --profiling-funcs -sENVIRONMENT=web -sASYNCIFY=1
  -sASYNCIFY_IGNORE_INDIRECT=1 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_GiftWebKey','_GiftWebQuit','_GiftWebRenderAudio']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']")
set(GIFT_ASYNCIFY_ONLY ${CMAKE_CURRENT_BINARY_DIR}/asyncify-only.txt)
find_program(GIFT_PYTHON python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(OUTPUT ${GIFT_ASYNCIFY_ONLY}
  COMMAND ${GIFT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/asyncify_list.py
          $<TARGET_FILE_DIR:giftshow-player-names>/giftshow-player-names.wasm > ${GIFT_ASYNCIFY_ONLY}
  DEPENDS giftshow-player-names ${CMAKE_CURRENT_SOURCE_DIR}/asyncify_list.py
  COMMENT "Listing the functions ASYNCIFY instruments")
add_custom_target(giftshow-player-asyncify-list DEPENDS ${GIFT_ASYNCIFY_ONLY})
add_dependencies(giftshow-player giftshow-player-asyncify-list)
set_property(TARGET giftshow-player APPEND PROPERTY LINK_DEPENDS ${GIFT_ASYNCIFY_ONLY})
target_link_options(giftshow-player PRIVATE "-sASYNCIFY_ONLY=@${GIFT_ASYNCIFY_ONLY}")
