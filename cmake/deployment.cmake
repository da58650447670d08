# Deployment settings: fixed when the application is built, written into a generated header.
# The defaults are the demo deployment, which the local service shares.
set(BREVANE_API_ENDPOINTS
    "http://127.0.0.1:18079,http://127.0.0.1:18080,http://localhost:18080,http://127.0.0.1:18081,http://127.0.0.1:18082"
    CACHE STRING "Comma-separated service base addresses, in priority order")
set(BREVANE_PAYLOAD_KEY "Brv1DemoKey2026x" CACHE STRING "16 ASCII characters: payload cipher key and IV")
set(BREVANE_ENGINE_PASSPHRASE "BrevaneDemoEnginePassPhrase0123456789ab" CACHE STRING "39 alphanumeric characters")
set(BREVANE_API_TOKEN "BrvApiToken20261" CACHE STRING "16 alphanumeric characters sent with failure reports")
set(BREVANE_ENGINE_CONTROL_PORT "19090" CACHE STRING "Engine control API port on loopback")
set(BREVANE_DNS_REMOTE "1.1.1.1" CACHE STRING "Remote resolver")
set(BREVANE_DNS_LOCAL "223.5.5.5" CACHE STRING "Local resolver")
set(BREVANE_PUBLIC_IP_URL "http://127.0.0.1:18080/ip" CACHE STRING "Public IP lookup address")
set(BREVANE_WEBSITE_URL "http://127.0.0.1:18080/" CACHE STRING "Product web site")
set(BREVANE_PLATFORM "3" CACHE STRING "Platform code")
set(BREVANE_IS_PC ON CACHE BOOL "Desktop layout")

string(LENGTH "${BREVANE_PAYLOAD_KEY}" _key_len)
if(NOT _key_len EQUAL 16)
  message(FATAL_ERROR "BREVANE_PAYLOAD_KEY must be 16 characters")
endif()
if(BREVANE_IS_PC)
  set(BREVANE_IS_PC_CXX true)
else()
  set(BREVANE_IS_PC_CXX false)
endif()

set(BREVANE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/deployment.h.in ${BREVANE_GENERATED_DIR}/deployment.h @ONLY)

# Header-only target so every program (client, engine, service) reads the same values.
add_library(brevane_deployment INTERFACE)
target_include_directories(brevane_deployment INTERFACE ${BREVANE_GENERATED_DIR})
