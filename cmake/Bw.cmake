# Helpers shared by every folder's CMakeLists.txt.

# A platform stand-in module: one shared library per module it replaces, so the
# host and both deliverables share its process-wide state.
function(bw_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  # Never unloaded, as a system DLL is not: its process-wide state must
  # outlive every module that loaded it, also when those are unloaded.
  target_link_options(${name} PRIVATE -Wl,-z,nodelete)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# The objects of one subsystem folder of a deliverable (component/ or core/):
# an object library rather than a static one, so that every object file,
# with its static registrations, ends up in the deliverable's shared library.
function(bw_deliverable_objects name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  # Component headers are included by their folder path ("figures/LineFigure.h"),
  # from the component's root; the other parts include their own folder's.
  string(REGEX REPLACE "^(${CMAKE_SOURCE_DIR}/component)/.*$" "\\1" include_root ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${name} PUBLIC ${include_root} ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# Compiles a Windows resource script with windres into the standard .res form
# and embeds it into target in the section ".bwres"; the module's resources
# are registered with the platform layer when the module loads, and a module
# loaded as a data file has that section read instead (win/Modules.h).
function(bw_add_resources target rcfile)
  find_program(BW_WINDRES x86_64-w64-mingw32-windres REQUIRED)
  get_filename_component(rc_abs ${rcfile} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
  file(GLOB_RECURSE rc_inputs CONFIGURE_DEPENDS ${rc_dir}/*)
  add_custom_command(OUTPUT ${res}
    COMMAND ${BW_WINDRES} -c 65001 --preprocessor=cpp --preprocessor-arg=-E
            --preprocessor-arg=-xc-header --preprocessor-arg=-DRC_INVOKED
            -I ${rc_dir} -O res -o ${res} ${rc_abs}
    DEPENDS ${rc_inputs}
    COMMENT "Compiling resources ${rcfile}")
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/${target}_res.S)
  set(reg ${CMAKE_CURRENT_BINARY_DIR}/${target}_res.cpp)
  set(sym bw_res_${target})
  file(WRITE ${asm}
    "  .section .bwres,\"a\",@progbits\n  .balign 16\n  .globl ${sym}_begin\n  .hidden ${sym}_begin\n${sym}_begin:\n"
    "  .incbin \"${res}\"\n  .globl ${sym}_end\n  .hidden ${sym}_end\n${sym}_end:\n"
    "  .section .note.GNU-stack,\"\",@progbits\n")
  file(WRITE ${reg}
    "#include \"win/Resources.h\"\n"
    "extern \"C\" const unsigned char ${sym}_begin[];\n"
    "extern \"C\" const unsigned char ${sym}_end[];\n"
    "namespace {\n"
    "struct ModuleResourceRegistration {\n"
    "  ModuleResourceRegistration() {\n"
    "    BwRegisterModuleResources(this, ${sym}_begin,\n"
    "        static_cast<unsigned long>(${sym}_end - ${sym}_begin));\n"
    "  }\n"
    "  ~ModuleResourceRegistration() { BwUnregisterModuleResources(this); }\n"
    "} registration;\n"
    "}  // namespace\n")
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res})
  target_sources(${target} PRIVATE ${asm} ${reg})
  set_source_files_properties(${reg} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# One test executable per source folder, labelled with the folder, so that
# `ctest -L platform/com` runs that folder's tests.
function(bw_test label)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  string(REPLACE "/" "_" exe "test_${label}")
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} bw_test_support GTest::gtest GTest::gmock)
  set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  add_test(NAME ${label} COMMAND ${exe})
  set_tests_properties(${label} PROPERTIES LABELS ${label})
endfunction()
