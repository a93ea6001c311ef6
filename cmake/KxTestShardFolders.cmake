# Makes the program folder of each shard of a test program (kx_test_shards in
# KxBuild.cmake), run after the program links:
#   cmake -DPROGRAM=<file> -DSHARDS=<count> -DBESIDE=<name;...> -P KxTestShardFolders.cmake
# Each testbin/<program>/shard-<i>/ holds a hard link of the program, so that
# /proc/self/exe names the shard's folder; links to the files and folders the
# build puts beside the program (BESIDE), which follow their rebuilds; and the
# shard's folder for temporary files.
get_filename_component(folder ${PROGRAM} DIRECTORY)
get_filename_component(name ${PROGRAM} NAME)
math(EXPR last "${SHARDS} - 1")
foreach(index RANGE ${last})
  set(shard ${folder}/shard-${index})
  file(MAKE_DIRECTORY ${shard}/tmp)
  file(CREATE_LINK ${PROGRAM} ${shard}/${name})
  foreach(beside IN LISTS BESIDE)
    file(CREATE_LINK ../${beside} ${shard}/${beside} SYMBOLIC)
  endforeach()
endforeach()
