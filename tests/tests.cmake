# Test programs; DB marks those that need the test run's database server.
tavlora_add_test(test_data test_data.cpp DB)


tavlora_add_test(test_inifile test_inifile.cpp)
tavlora_add_test(test_schema test_schema.cpp DB)
tavlora_add_test(test_admin test_admin.cpp DB)
tavlora_add_test(test_localserver test_localserver.cpp)
tavlora_add_test(test_errorreport test_errorreport.cpp DB)
tavlora_add_test(test_update test_update.cpp ftpserver.cpp ftpserver.h DB)
