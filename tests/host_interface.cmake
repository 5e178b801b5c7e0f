# Fails when a source of the model library reaches past the host interface. The library's own
# build already sees only the host interface (library-view in the top-level CMakeLists.txt); this
# also catches a relative include that would find the stand-in's headers beside it, and any name
# of the stand-in itself (its namespaces and its access to what host objects keep private).
#   cmake -DROOT=<source tree> -DDIRS="frame;generic;..." -P host_interface.cmake
set(found "")
foreach(dir ${DIRS})
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./" OR line MATCHES "host/standin/" OR
         line MATCHES "davavi_test" OR line MATCHES "davavi::" OR line MATCHES "StandIn")
        file(RELATIVE_PATH where ${ROOT} ${source})
        string(APPEND found "  ${where}:${number}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the model library reaches past the host interface:\n${found}")
endif()
