# The emulated PC and the demo as libraries by layer, for the native and the web build.
# Each layer compiles against an include root of its own: a folder in the build tree that
# links only the headers HACKING.md lets that layer include, at their paths from the top of
# the tree. A file that includes across a forbidden line therefore does not compile.
# TRILU_ROOT is the top of the source tree.

set(TRILU_LAYERS ${CMAKE_BINARY_DIR}/layers)

# An include root NAME that links the given files or folders of the source tree. It is made
# anew at each configure, so that a path taken out of a root is gone from it.
function(trilu_include_root name)
  set(root ${TRILU_LAYERS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    get_filename_component(dir ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${TRILU_ROOT}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
endfunction()

# A static library of the sources matching GLOBS, compiled against include root NAME.
function(trilu_layer target root)
  list(TRANSFORM ARGN PREPEND ${TRILU_ROOT}/ OUTPUT_VARIABLE globs)
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${TRILU_LAYERS}/${root})
endfunction()

# What each layer may include, from the bottom up.
trilu_include_root(hardware platform/types.h platform/hardware)
trilu_include_root(host_interface platform/hosts/host/host.h)
trilu_include_root(dos platform/dos)
trilu_include_root(libs platform/libs)
trilu_include_root(machine platform/machine.h platform/retrace.h)
# The hosts see of the PC only the devices they feed or show and the console.
trilu_include_root(host_view platform/hardware/clock.h platform/hardware/refresh.h
                   platform/hardware/vga.h platform/hardware/keyboard.h platform/dos/console.h)
trilu_include_root(hosts platform/hosts/host platform/hosts/realtime platform/hosts/input
                   platform/hosts/files)
trilu_include_root(desktop platform/hosts/desktop)
trilu_include_root(web platform/hosts/web)
trilu_include_root(libretro platform/hosts/libretro)
trilu_include_root(demo demo evspec evgraph evbios raster objects effects music vocplay memalloc)

# The emulated PC. XMP_TARGET is libxmp for the module player kit.
function(trilu_platform_layers xmp_target)
  trilu_layer(trilu_hardware hardware platform/hardware/*.cpp)

  add_library(trilu_host_interface STATIC ${TRILU_ROOT}/platform/hosts/host/host.cpp)
  target_include_directories(trilu_host_interface PUBLIC ${TRILU_LAYERS}/host_interface)

  trilu_layer(trilu_dos dos platform/dos/*.cpp)
  target_link_libraries(trilu_dos PUBLIC trilu_hardware PRIVATE trilu_host_interface)

  trilu_layer(trilu_libs libs platform/libs/*.cpp)
  target_link_libraries(trilu_libs PUBLIC trilu_dos trilu_hardware ${xmp_target})

  trilu_layer(trilu_machine machine platform/*.cpp)
  target_link_libraries(trilu_machine PRIVATE trilu_libs trilu_dos trilu_hardware
                        trilu_host_interface)

  add_library(trilu_host_view INTERFACE)
  target_include_directories(trilu_host_view INTERFACE ${TRILU_LAYERS}/host_view)
  trilu_layer(trilu_hosts hosts platform/hosts/host/*.cpp platform/hosts/realtime/*.cpp
              platform/hosts/input/*.cpp platform/hosts/files/*.cpp)
  target_link_libraries(trilu_hosts PUBLIC trilu_host_interface trilu_host_view trilu_machine)
endfunction()

# One build of the demo: TARGET compiled with DEFINE, with the sources of EXTRA_GLOBS beside
# the shared ones. The demo sees what a DOS program had: the hardware, DOS and the libraries.
function(trilu_demo target define)
  file(GLOB common CONFIGURE_DEPENDS ${TRILU_ROOT}/demo/*.cpp ${TRILU_ROOT}/evspec/*.cpp
       ${TRILU_ROOT}/evgraph/*.cpp ${TRILU_ROOT}/evbios/*.cpp ${TRILU_ROOT}/raster/*.cpp
       ${TRILU_ROOT}/objects/*.cpp ${TRILU_ROOT}/effects/*.cpp)
  list(FILTER common EXCLUDE REGEX "demo/(trilumod|triluxor)\\.cpp$")
  list(TRANSFORM ARGN PREPEND ${TRILU_ROOT}/ OUTPUT_VARIABLE globs)
  file(GLOB own CONFIGURE_DEPENDS ${globs})
  add_library(${target} STATIC ${common} ${own})
  target_compile_definitions(${target} PUBLIC ${define})
  target_include_directories(${target} PUBLIC ${TRILU_LAYERS}/demo)
  target_link_libraries(${target} PUBLIC trilu_libs)
endfunction()
