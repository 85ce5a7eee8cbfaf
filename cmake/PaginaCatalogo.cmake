# Makes the C++ header that holds the catalogue page: the page's template
# with its style and scripts put in, cut where the title and the data go.
#   cmake -DSORGENTI=dir -DUSCITA=file -P PaginaCatalogo.cmake
file(READ "${SORGENTI}/pagina.html" pagina)
foreach(parte STILE:stile.css COMUNE:comune.js RICERCA:ricerca.js SCRIPT:pagina.js)
  string(REPLACE ":" ";" parte "${parte}")
  list(GET parte 0 segnaposto)
  list(GET parte 1 nome)
  file(READ "${SORGENTI}/${nome}" testo)
  # Inside a script element these would end it or change how it is read.
  foreach(vietato "</script" "<script" "<!--")
    string(FIND "${testo}" "${vietato}" dove)
    if(NOT dove EQUAL -1)
      message(FATAL_ERROR "${nome} contains ${vietato}")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" testo "${testo}")
  string(REPLACE "@${segnaposto}@" "${testo}" pagina "${pagina}")
endforeach()
string(FIND "${pagina}" ")pagina\"" fine)
if(NOT fine EQUAL -1)
  message(FATAL_ERROR "the page contains the raw string's end, )pagina\"")
endif()
string(FIND "${pagina}" "@TITOLO@" titolo)
string(FIND "${pagina}" "@DATI@" dati)
if(titolo EQUAL -1 OR dati EQUAL -1 OR dati LESS titolo)
  message(FATAL_ERROR "pagina.html needs @TITOLO@ and then @DATI@")
endif()
string(SUBSTRING "${pagina}" 0 ${titolo} prima)
math(EXPR dopo_titolo "${titolo} + 8")
math(EXPR quanti "${dati} - ${dopo_titolo}")
string(SUBSTRING "${pagina}" ${dopo_titolo} ${quanti} mezzo)
math(EXPR dopo_dati "${dati} + 6")
string(SUBSTRING "${pagina}" ${dopo_dati} -1 dopo)

# Literals of at most 4,000 characters each (what every compiler takes),
# joined at run time.
function(pezzi testo uscita)
  set(r "")
  string(LENGTH "${testo}" l)
  set(i 0)
  while(i LESS l)
    string(SUBSTRING "${testo}" ${i} 4000 pezzo)
    string(APPEND r "    R\"pagina(${pezzo})pagina\",\n")
    math(EXPR i "${i} + 4000")
  endwhile()
  set(${uscita} "${r}" PARENT_SCOPE)
endfunction()
pezzi("${prima}" p1)
pezzi("${mezzo}" p2)
pezzi("${dopo}" p3)
set(testata "// Made by cmake/PaginaCatalogo.cmake from resources/catalogo/: do not edit.
#pragma once

#include <string_view>

namespace rubricanto::pagina_catalogo {

// The page up to its title, from the title to the data, after the data.
inline constexpr std::string_view kPrimaDelTitolo[] = {
${p1}};
inline constexpr std::string_view kPrimaDeiDati[] = {
${p2}};
inline constexpr std::string_view kDopoIDati[] = {
${p3}};

}  // namespace rubricanto::pagina_catalogo
")
file(WRITE "${USCITA}.nuovo" "${testata}")
file(COPY_FILE "${USCITA}.nuovo" "${USCITA}" ONLY_IF_DIFFERENT)
file(REMOVE "${USCITA}.nuovo")
