# Each layer's include root: the compiler refuses an include against the arrows.
#
# qdv_include_root(<target> <path>...) makes build/include/<target>/, holding a link to each
# <path> of src/ (a folder, or one header that the layer's own headers include), and makes
# it the target's one PUBLIC include directory. A layer's users see exactly these paths, and
# a target sees a layer's headers only when it links that layer (a PRIVATE link gives them
# to the target alone, not to its users). So "#include "graphics/graphics.h"" in a host
# finds no such file, and the build stops there.
function(qdv_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})  # links only (the sources they point to stay): none left over
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
