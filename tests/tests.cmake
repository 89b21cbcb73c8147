# Every tests/test_*.cpp is one test program and one ctest entry. All of them
# may use the test run's database server.
file(GLOB TAVLORA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
list(REMOVE_ITEM TAVLORA_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/test_server.cpp)
foreach(source ${TAVLORA_TEST_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  tavlora_add_test(${name} ${source} DB)
endforeach()
