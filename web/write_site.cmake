# Completes build-web/site around the module: the page's own files, the icons, then sw.js
# with the list of every file and its contents' hash, a hash of them all, so that a new build installs a
# new cache and an unchanged one keeps the cache it has; last, a brotli and a gzip copy of
# each file beside it (the subset fonts are written into fonts/ by the build itself).
foreach(file index.html play_lock.js page.js page.css manifest.webmanifest)
  file(COPY_FILE ${SOURCE}/site/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${SOURCE}/escape-canvas-fonts.js ${SITE}/escape-canvas-fonts.js ONLY_IF_DIFFERENT)
file(MAKE_DIRECTORY ${SITE}/icons)
foreach(icon icon-192.png icon-512.png icon-maskable-512.png)
  file(COPY_FILE ${SOURCE}/site/icons/${icon} ${SITE}/icons/${icon} ONLY_IF_DIFFERENT)
endforeach()
# The whole faces an earlier build copied: the page loads the subsets now.
file(REMOVE ${SITE}/fonts/DejaVuSans.ttf ${SITE}/fonts/DejaVuSans-Bold.ttf)

# The walkthrough pages, as a native build wrote them, replacing the last copy.
file(REMOVE_RECURSE ${SITE}/walkthroughs)
if(WALKTHROUGHS)
  if(NOT EXISTS ${WALKTHROUGHS}/privacy.html)
    message(FATAL_ERROR "${WALKTHROUGHS} holds no walkthrough pages: make walkthroughs writes them")
  endif()
  file(COPY ${WALKTHROUGHS}/ DESTINATION ${SITE}/walkthroughs)
endif()

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "\\.(br|gz)$")
list(REMOVE_ITEM files sw.js)
# The walkthroughs stay out of the offline copy: megabytes of video and pictures for a player
# who is online anyway, as play pauses without a connection.
list(FILTER files EXCLUDE REGEX "^walkthroughs/")
list(SORT files)
# Each with the SHA-256 of its contents, by which the worker knows a copy of this build.
set(listing "")
set(hashes "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listing "  { \"url\": \"${file}\", \"sha256\": \"${hash}\" },\n")
  if(file STREQUAL "index.html")
    set(page_hash ${hash})
  endif()
endforeach()
string(SHA256 site_hash "${hashes}")
string(SUBSTRING ${site_hash} 0 16 SITE_HASH)
set(SITE_FILES "[\n  { \"url\": \"./\", \"sha256\": \"${page_hash}\" },\n${listing}]")
string(REPLACE ",\n]" "\n]" SITE_FILES "${SITE_FILES}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)

# The compressed copies, which web/serve_site.js (or a static host, as the README says) sends
# to a browser that takes them. Formats compressed already (pictures, video, woff2) gain
# nothing and get none. A copy is made again only when its file is newer; one whose file is
# gone goes too.
file(GLOB_RECURSE compressed RELATIVE ${SITE} ${SITE}/*.br ${SITE}/*.gz)
foreach(copy ${compressed})
  string(REGEX REPLACE "\\.(br|gz)$" "" original ${copy})
  if(NOT EXISTS ${SITE}/${original})
    file(REMOVE ${SITE}/${copy})
  endif()
endforeach()
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "\\.(br|gz|png|jpg|jpeg|webp|webm|mp4|woff2)$")
foreach(file ${files})
  if(NOT EXISTS ${SITE}/${file}.br OR ${SITE}/${file} IS_NEWER_THAN ${SITE}/${file}.br)
    execute_process(COMMAND ${BROTLI} --force --best --output=${SITE}/${file}.br ${SITE}/${file}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not compress ${SITE}/${file}")
    endif()
    # brotli gives the copy its file's time; a later one tells the next build it is current.
    file(TOUCH_NOCREATE ${SITE}/${file}.br)
  endif()
  if(NOT EXISTS ${SITE}/${file}.gz OR ${SITE}/${file} IS_NEWER_THAN ${SITE}/${file}.gz)
    execute_process(COMMAND ${GZIP} --best --no-name --stdout ${SITE}/${file}
                    OUTPUT_FILE ${SITE}/${file}.gz RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress ${SITE}/${file}")
    endif()
  endif()
endforeach()
