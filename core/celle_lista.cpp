#include "core/celle_lista.h"

#include "core/testo.h"

#include <array>

namespace rubricanto {

std::string TestoPiede(std::size_t conta) { return "TOT = " + std::to_string(conta); }

std::string_view ValoreMostrato(std::string_view valore, std::string& pulito) {
    if (!HaControlli(valore)) return valore;
    pulito = SenzaControlli(valore);
    return pulito;
}

void CelleIntestazione(const FormaLista& forma, std::vector<std::string>& celle) {
    celle.assign(forma.intestazione.begin(), forma.intestazione.end());
}

void CelleVoce(const FormaLista& forma, const VistaVoce& voce, std::vector<std::string>& celle) {
    std::array<std::string_view, NUMERO_CAMPI> campi;
    voce.Campi(campi);
    std::string pulito;
    celle.clear();
    for (const ColonnaLista& c : forma.colonne) {
        const std::string_view valore = c.campo > 0 ? campi[static_cast<std::size_t>(c.campo - 1)] : std::string_view();
        celle.emplace_back(ValoreMostrato(valore, pulito));
    }
}

void CellePiede(const FormaLista& forma, std::size_t conta, std::vector<std::string>& celle) {
    celle.assign(1, TestoPiede(conta));
    // The footer ends with a separator for every name of the header (one
    // at least): the first closes the count, the others empty cells.
    for (std::size_t i = 1; i < forma.intestazione.size(); ++i) celle.emplace_back();
}

}  // namespace rubricanto
