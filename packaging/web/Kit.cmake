# giftshow-kit.js: the author's kit (giftshow-make, the message's check, the page packer) as one
# module the studio page's worker instantiates; the wasm inside, DejaVu's faces at the path the
# kit finds them natively, so the web kit writes the very bytes giftshow-make does.
add_executable(giftshow-kit ${CMAKE_CURRENT_SOURCE_DIR}/KitMain.cpp)
target_link_libraries(giftshow-kit PRIVATE giftcommon giftmake giftpack)
set(GIFT_DEJAVU /usr/share/fonts/truetype/dejavu)
set(kit_fonts)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansCondensed-Bold.ttf DejaVuSerif-Italic.ttf)
  find_file(GIFT_FONT_${face} ${face} PATHS ${GIFT_DEJAVU} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  list(APPEND kit_fonts "SHELL:--embed-file ${GIFT_FONT_${face}}@${GIFT_DEJAVU}/${face}")
endforeach()
target_link_options(giftshow-kit PRIVATE ${kit_fonts}
  -sMODULARIZE=1 -sEXPORT_NAME=GiftKit -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sSINGLE_FILE=1
  -sENVIRONMENT=web,worker,node -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2147483648 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']")
