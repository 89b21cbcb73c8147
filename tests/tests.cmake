# Test programs; DB marks those that need the test run's database server.
tavlora_add_test(test_data test_data.cpp DB)


tavlora_add_test(test_inifile test_inifile.cpp)
