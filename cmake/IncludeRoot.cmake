# seekcozy_include_root(TARGET FOLDER): TARGET's headers are included as "FOLDER/...", and that is all its
# include path shows. Each library gets a folder of its own in the build tree that holds one link, FOLDER ->
# <source>/FOLDER, and exports that folder: code linking sc_engine sees "engine/...", but not "src/..." or
# "app/...", so a header that points up the layers fails to compile instead of merely failing a grep.
# A library under several folders calls it once per folder.
function(seekcozy_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  set(link ${root}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
