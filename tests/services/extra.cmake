# The consent lookup tests run a local cpp-httplib server; Debian ships it as a library.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(tests_services PRIVATE PkgConfig::CPP_HTTPLIB)
