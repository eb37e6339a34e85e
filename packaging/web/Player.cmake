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
