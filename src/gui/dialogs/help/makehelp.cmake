# cmake -DSOURCE=<pages> -DOUTPUT=<folder> -DGENERATOR=<qhelpgenerator> -P makehelp.cmake
#
# Copies the help pages, writes the project (every page, a table of contents
# by kind of page and an index by title) and compiles the collection.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
file(GLOB pages RELATIVE ${SOURCE} ${SOURCE}/*.htm)
file(GLOB extras RELATIVE ${SOURCE} ${SOURCE}/*.css ${SOURCE}/*.png)
list(SORT pages CASE INSENSITIVE)

function(page_title page out)
  file(READ ${SOURCE}/${page} text)
  if(text MATCHES "<title>([^<]*)</title>")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "help page ${page} has no title")
  endif()
endfunction()

set(panes "")
set(windows "")
set(guides "")
set(keywords "")
set(start "")
foreach(page ${pages})
  file(COPY ${SOURCE}/${page} DESTINATION ${OUTPUT})
  page_title(${page} title)
  set(entry "        <section title=\"${title}\" ref=\"${page}\"/>\n")
  string(APPEND keywords "      <keyword name=\"${title}\" ref=\"${page}\"/>\n")
  if(page STREQUAL "Introduction.htm")
    set(start "${entry}")
  elseif(page MATCHES "_pane\\.htm$")
    string(APPEND panes "${entry}")
  elseif(page MATCHES "_window\\.htm$")
    string(APPEND windows "${entry}")
  else()
    string(APPEND guides "${entry}")
  endif()
endforeach()
foreach(extra ${extras})
  file(COPY ${SOURCE}/${extra} DESTINATION ${OUTPUT})
endforeach()

set(files "")
foreach(file ${pages} ${extras})
  string(APPEND files "      <file>${file}</file>\n")
endforeach()

file(WRITE ${OUTPUT}/mensaro.qhp "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<QtHelpProject version=\"1.0\">
  <namespace>app.mensaro.help</namespace>
  <virtualFolder>doc</virtualFolder>
  <filterSection>
    <toc>
      <section title=\"Mensaro Help\" ref=\"Introduction.htm\">
${start}        <section title=\"Guides\" ref=\"Quick_start_guide.htm\">
${guides}        </section>
        <section title=\"Panes\" ref=\"Guests_pane.htm\">
${panes}        </section>
        <section title=\"Windows\" ref=\"Insert_guest_window.htm\">
${windows}        </section>
      </section>
    </toc>
    <keywords>
${keywords}    </keywords>
    <files>
${files}    </files>
  </filterSection>
</QtHelpProject>
")
file(WRITE ${OUTPUT}/mensaro.qhcp "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<QHelpCollectionProject version=\"1.0\">
  <docFiles>
    <generate>
      <file>
        <input>mensaro.qhp</input>
        <output>Mensaro.qch</output>
      </file>
    </generate>
    <register>
      <file>Mensaro.qch</file>
    </register>
  </docFiles>
</QHelpCollectionProject>
")
execute_process(COMMAND ${GENERATOR} mensaro.qhcp -o Mensaro.qhc
  WORKING_DIRECTORY ${OUTPUT} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qhelpgenerator failed:\n${log}")
endif()
if(log MATCHES "[Ww]arning")
  message(WARNING "${log}")
endif()
