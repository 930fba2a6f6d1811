# Puts the page together as one file: the style, the engine (WebAssembly
# inside its JavaScript) with the worker's code after it, and the page's
# script, each in its place in page.html.
# cmake -DSOURCE=<folder of the parts> -DENGINE=<engine .js> -DOUTPUT=<page> -P assemble_page.cmake
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${ENGINE} engine)
file(READ ${SOURCE}/worker.js worker)
file(READ ${SOURCE}/page.js script)
set(engine "${engine}\n${worker}")
# Inside a script element the HTML parser looks only for these; neither may
# appear in what goes there.
foreach(part engine script)
  string(TOLOWER "${${part}}" lowered)
  foreach(forbidden "</script" "<!--")
    string(FIND "${lowered}" "${forbidden}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the page's ${part} holds \"${forbidden}\", which would end its script element")
    endif()
  endforeach()
endforeach()
string(REPLACE "@PAGE_CSS@" "${style}" page "${page}")
string(REPLACE "@PAGE_SCRIPT@" "${script}" page "${page}")
# The engine last: its text is the largest, and is never searched again.
string(REPLACE "@PAGE_ENGINE@" "${engine}" page "${page}")
file(WRITE ${OUTPUT}.new "${page}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
