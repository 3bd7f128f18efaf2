# Completes build-web/site around the module: the page's own files, the fonts, the icons,
# then sw.js with the list of every file and a hash of their contents, so that a new build
# installs a new cache and an unchanged one keeps the cache it has.
foreach(file index.html play_lock.js page.js page.css manifest.webmanifest)
  file(COPY_FILE ${SOURCE}/site/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${SOURCE}/escape-canvas-fonts.js ${SITE}/escape-canvas-fonts.js ONLY_IF_DIFFERENT)
file(MAKE_DIRECTORY ${SITE}/icons ${SITE}/fonts)
foreach(icon icon-192.png icon-512.png)
  file(COPY_FILE ${SOURCE}/site/icons/${icon} ${SITE}/icons/${icon} ONLY_IF_DIFFERENT)
endforeach()
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  file(COPY_FILE /usr/share/fonts/truetype/dejavu/${font} ${SITE}/fonts/${font} ONLY_IF_DIFFERENT)
endforeach()

# The walkthrough pages, as a native build wrote them, replacing the last copy.
file(REMOVE_RECURSE ${SITE}/walkthroughs)
if(WALKTHROUGHS)
  if(NOT EXISTS ${WALKTHROUGHS}/privacy.html)
    message(FATAL_ERROR "${WALKTHROUGHS} holds no walkthrough pages: make walkthroughs writes them")
  endif()
  file(COPY ${WALKTHROUGHS}/ DESTINATION ${SITE}/walkthroughs)
endif()

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# The walkthroughs stay out of the offline copy: megabytes of video and pictures for a player
# who is online anyway, as play pauses without a connection.
list(FILTER files EXCLUDE REGEX "^walkthroughs/")
list(SORT files)
set(listing "")
set(hashes "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listing "  \"${file}\",\n")
endforeach()
string(SHA256 site_hash "${hashes}")
string(SUBSTRING ${site_hash} 0 16 SITE_HASH)
set(SITE_FILES "[\n  \"./\",\n${listing}]")
string(REPLACE ",\n]" "\n]" SITE_FILES "${SITE_FILES}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
