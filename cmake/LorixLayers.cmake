# The layers of the map library, lowest first, as docs/architecture.md
# describes them. Each entry names the folders of one layer, relative to
# library/ (platform and resources are the libraries beside it). A component
# links only components of lower layers and includes only headers of its own
# folder and of the components it links; folders of one layer never use each
# other.
set(LORIX_LAYERS
  "platform resources"
  "context"
  "priority"
  "projection"
  "formats/common"
  "formats/textmap formats/vector formats/atlas"
  "opening render selection"
  "exports")

# lorix_layer_of(FOLDER OUT): the position of FOLDER's layer in LORIX_LAYERS,
# or -1 when no layer holds it.
function(lorix_layer_of folder out)
  set(index 0)
  foreach(layer IN LISTS LORIX_LAYERS)
    string(REPLACE " " ";" members "${layer}")
    if(folder IN_LIST members)
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# lorix_include_folder(PATH OUT): the folder whose header a quoted include
# names: "formats/<name>" for the formats, else the first path part. A bare
# name is the export header in library/include, which belongs to exports.
function(lorix_include_folder path out)
  string(REPLACE "/" ";" parts "${path}")
  list(LENGTH parts count)
  list(GET parts 0 first)
  if(count EQUAL 1)
    set(${out} exports PARENT_SCOPE)
  elseif(first STREQUAL "formats" AND count GREATER 2)
    list(GET parts 1 second)
    set(${out} "formats/${second}" PARENT_SCOPE)
  else()
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()
