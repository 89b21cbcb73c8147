# Every tests/test_*.cpp is one test program and one ctest entry. All of them
# may use the test run's database server.
file(GLOB TAVLORA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
list(REMOVE_ITEM TAVLORA_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/test_server.cpp)
foreach(source ${TAVLORA_TEST_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  tavlora_add_test(${name} ${source} DB)
endforeach()
# Test programs; DB marks those that need the test run's database server.
tavlora_add_test(test_data test_data.cpp DB)


tavlora_add_test(test_inifile test_inifile.cpp)
tavlora_add_test(test_schema test_schema.cpp DB)
tavlora_add_test(test_admin test_admin.cpp DB)
tavlora_add_test(test_localserver test_localserver.cpp)
tavlora_add_test(test_errorreport test_errorreport.cpp DB)
tavlora_add_test(test_frame test_frame.cpp DB)
tavlora_add_test(test_signin test_signin.cpp DB)
tavlora_add_test(test_mainwindow test_mainwindow.cpp DB)
tavlora_add_test(test_runtime test_runtime.cpp)
