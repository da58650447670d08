# Pictures and data the application takes from Debian rather than drawing or typing them: the country flags
# (iso-flags-svg) under qrc:/assets/flags/<code>.svg and the region list (iso-codes) as qrc:/assets/country.json.
# Both are produced in the build tree at build time and never committed.
set(_flag_src /usr/share/iso-flags-svg/country-4x3)
set(_iso_json /usr/share/iso-codes/json/iso_3166-1.json)
set(_iso_mo /usr/share/locale/zh_CN/LC_MESSAGES/iso_3166-1.mo)
foreach(_input ${_flag_src} ${_iso_json} ${_iso_mo})
  if(NOT EXISTS ${_input})
    message(FATAL_ERROR "${_input} is missing: run scripts/bootstrap (packages iso-flags-svg and iso-codes)")
  endif()
endforeach()
# Debian's interpreter: its standard library is all the generator needs.
find_program(BREVANE_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT BREVANE_PYTHON3)
  find_program(BREVANE_PYTHON3 python3 REQUIRED)
endif()

set(_gen ${CMAKE_CURRENT_BINARY_DIR}/generated_assets)
add_custom_command(OUTPUT ${_gen}/country.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}
  COMMAND ${BREVANE_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tools/country_json.py ${_iso_json} ${_iso_mo} ${_gen}/country.json
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/country_json.py ${_iso_json} ${_iso_mo}
  COMMENT "Generating the region list from iso-codes")

# Two-letter codes only: the package's regional flags (_basque.svg, …) are not countries.
file(GLOB _flag_files ${_flag_src}/[a-z][a-z].svg)
set(_flag_outputs "")
foreach(_f ${_flag_files})
  get_filename_component(_name ${_f} NAME)
  list(APPEND _flag_outputs ${_gen}/flags/${_name})
endforeach()
add_custom_command(OUTPUT ${_flag_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}/flags
  COMMAND ${CMAKE_COMMAND} -E copy ${_flag_files} ${_gen}/flags
  DEPENDS ${_flag_files}
  COMMENT "Copying the country flags from iso-flags-svg")

set_source_files_properties(${_gen}/country.json ${_flag_outputs} PROPERTIES GENERATED TRUE)
qt_add_resources(app app_generated_assets PREFIX /assets BASE ${_gen} FILES ${_gen}/country.json ${_flag_outputs})
