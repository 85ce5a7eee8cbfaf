# How a test program joins the build: one function for all of them.
#
#   rubricanto_prova(NOME
#     [SORGENTI file...]        default: NOME.cpp
#     LIBRERIE lib...           linked PRIVATE
#     ETICHETTE label...        CTest labels (core, platform, ui, ...)
#     [AMBIENTE VAR=value...]   beside the fixed C.UTF-8 locale and UTC zone
#     [ARGOMENTI arg...]        the command line of its test
#     [SENZA_TEST])             the program only; its tests are added apart
#
# Every test runs in the same locale and time zone, whatever the machine's,
# and exits 77 (CTest's skip code) when the machine lacks what it needs.
function(rubricanto_prova nome)
  cmake_parse_arguments(P "SENZA_TEST" "" "SORGENTI;LIBRERIE;ETICHETTE;AMBIENTE;ARGOMENTI" ${ARGN})
  if(NOT P_SORGENTI)
    set(P_SORGENTI ${nome}.cpp)
  endif()
  add_executable(${nome} ${P_SORGENTI})
  target_link_libraries(${nome} PRIVATE ${P_LIBRERIE})
  if(NOT P_SENZA_TEST)
    add_test(NAME ${nome} COMMAND ${nome} ${P_ARGOMENTI})
    rubricanto_proprieta_prova(${nome} ETICHETTE ${P_ETICHETTE} AMBIENTE ${P_AMBIENTE})
  endif()
endfunction()

#   rubricanto_proprieta_prova(TEST ETICHETTE label... [AMBIENTE VAR=value...])
function(rubricanto_proprieta_prova prova)
  cmake_parse_arguments(P "" "" "ETICHETTE;AMBIENTE" ${ARGN})
  set_tests_properties(${prova} PROPERTIES LABELS "${P_ETICHETTE}" SKIP_RETURN_CODE 77
    ENVIRONMENT "LC_ALL=C.UTF-8;TZ=UTC;${P_AMBIENTE}")
endfunction()
