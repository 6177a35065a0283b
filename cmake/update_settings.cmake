# The settings that are built into the updater. Checks them, and sets UPDATE_KEY_BYTES to the key as C++ initialisers.
set(VELARUN_UPDATE_URL http://updates.orvane.example CACHE STRING "Base URL of the production update server")
set(VELARUN_TEST_UPDATE_URL http://test-updates.orvane.example CACHE STRING "Base URL of the test update server")
set(VELARUN_UPDATE_PUBLIC_KEY "" CACHE FILEPATH "PEM public key (RSA, 3072 bits or more) of the document's signer")

set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
foreach(setting VELARUN_UPDATE_URL VELARUN_TEST_UPDATE_URL)
    if(NOT ${setting} MATCHES "^http://${label}(\\.${label})*$")
        message(FATAL_ERROR "${setting} must be http:// and a host name, with no port, path or final slash; "
            "it is \"${${setting}}\".")
    endif()
endforeach()

find_program(OPENSSL openssl REQUIRED)
set(key "${VELARUN_UPDATE_PUBLIC_KEY}")
if(key STREQUAL "")
    set(private_key ${CMAKE_BINARY_DIR}/keys/update.key)
    set(key ${CMAKE_BINARY_DIR}/keys/update.pub)
    if(NOT EXISTS ${private_key} OR NOT EXISTS ${key})
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/keys)
        execute_process(COMMAND ${OPENSSL} genrsa -out ${private_key} 3072 COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND ${OPENSSL} pkey -in ${private_key} -pubout -out ${key} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    message(NOTICE "No VELARUN_UPDATE_PUBLIC_KEY was given: this build trusts the throw-away key ${private_key}")
endif()

if(NOT EXISTS ${key} OR IS_DIRECTORY ${key})
    message(FATAL_ERROR "VELARUN_UPDATE_PUBLIC_KEY must be the path of a file; it is \"${key}\".")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${key})

file(READ ${key} pem)
if(pem MATCHES "PRIVATE KEY" OR NOT pem MATCHES "-----BEGIN PUBLIC KEY-----")
    message(FATAL_ERROR "VELARUN_UPDATE_PUBLIC_KEY must hold a PEM public key and no private one, "
        "as `openssl pkey -pubout` writes it: ${key}")
endif()

set(der ${CMAKE_CURRENT_BINARY_DIR}/update_key.der)
execute_process(COMMAND ${OPENSSL} pkey -pubin -in ${key} -text -noout OUTPUT_VARIABLE description ERROR_QUIET)
execute_process(COMMAND ${OPENSSL} asn1parse -in ${key} -out ${der} OUTPUT_VARIABLE structure ERROR_QUIET)
string(REGEX MATCH "Public-Key: \\(([0-9]+) bit" bits "${description}")
set(bits "${CMAKE_MATCH_1}")
if(NOT structure MATCHES ":rsaEncryption" OR NOT bits GREATER_EQUAL 3072)
    message(FATAL_ERROR "VELARUN_UPDATE_PUBLIC_KEY must be an RSA key of 3072 bits or more: ${key}")
endif()

file(READ ${der} hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," UPDATE_KEY_BYTES ${hex})
