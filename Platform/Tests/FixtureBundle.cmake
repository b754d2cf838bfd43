# joblog_fixture_bundle(TARGET SOURCE BUNDLE_NAME): a test's plug-in bundle,
# Fixtures/<BUNDLE_NAME>.plugin in the binary directory: SOURCE built as the
# bundle's executable (linked with the platform stand-in, and seeing the
# tests' FixtureInstance.h), and the Info.plist
# and resources of the source tree's Fixtures/<BUNDLE_NAME>.plugin, copied
# again whenever one changes. Sets <TARGET>_BUNDLE to the bundle's path.
function(joblog_fixture_bundle target source bundle_name)
  set(bundle ${CMAKE_CURRENT_BINARY_DIR}/Fixtures/${bundle_name}.plugin)
  add_library(${target} MODULE ${source})
  target_link_libraries(${target} PRIVATE Platform)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/Platform/Tests/Support)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${bundle_name}
    LIBRARY_OUTPUT_DIRECTORY ${bundle}/Contents/MacOS)
  set(source_bundle ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/${bundle_name}.plugin)
  file(GLOB_RECURSE files RELATIVE ${source_bundle} CONFIGURE_DEPENDS ${source_bundle}/*)
  foreach(file ${files})
    configure_file(${source_bundle}/${file} ${bundle}/${file} COPYONLY)
  endforeach()
  set(${target}_BUNDLE ${bundle} PARENT_SCOPE)
endfunction()
