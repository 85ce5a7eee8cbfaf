#include "platform/finestra_ordinata.h"

#include <algorithm>

namespace rubricanto {

bool FinestraOrdinata::Consentito(const Compito& c) const {
    if (m_fileAvanti >= m_limiti.file) return false;
    return c.tipo == Compito::Tipo::Pezzo || m_cartelleAvanti < m_limiti.cartelle;
}

bool FinestraOrdinata::Prossimo(Compito& c) {
    const auto primo = m_compiti.begin();
    if (primo == m_compiti.end() || !Consentito(primo->second)) return false;
    // Once stopped, only the chunks of the folder the walk still records;
    // first in the walk's order, its chunk is the first task if offered.
    if (m_chiusa && (primo->second.tipo != Compito::Tipo::Pezzo || primo->second.nodo != m_salvo)) return false;
    c = primo->second;
    m_compiti.erase(primo);
    return true;
}

Nodo& FinestraOrdinata::NuovoNodo(const Compito& c, bool anticipato) {
    auto n = std::make_unique<Nodo>();
    if (c.nodo == nullptr) {
        n->percorso = m_radice;
    } else {
        Nodo& madre = *c.nodo;
        n->chiave = PostoFiglia(madre.chiave, c.indice);
        const std::string& nome = madre.sottodirectory[c.indice];
        n->percorso.reserve(madre.percorso.size() + nome.size() + 1);
        n->percorso = madre.percorso;
        n->percorso += nome;
        n->percorso += '/';
        // The next subfolder of the same parent becomes the next task.
        if (c.indice + 1 < madre.sottodirectory.size())
            Offri(PostoFiglia(madre.chiave, c.indice + 1), {Compito::Tipo::Cartella, &madre, c.indice + 1});
    }
    n->anticipato = anticipato;
    if (anticipato) ++m_cartelleAvanti;
    Nodo& r = *n;
    m_nodi.emplace(r.chiave, std::move(n));
    return r;
}

void FinestraOrdinata::OffriPezzo(Nodo& n) {
    if (n.pezzoOfferto || n.prossimoPezzo >= n.pezzi.size()) return;
    try {
        m_compiti.emplace(PostoPezzo(n.chiave, n.prossimoPezzo), Compito{Compito::Tipo::Pezzo, &n, n.prossimoPezzo});
    } catch (...) {
        return;  // the walk reads it itself
    }
    ++n.prossimoPezzo;
    n.pezzoOfferto = true;
    if (m_inAttesa > 0 && m_fileAvanti < m_limiti.file) m_cvLavoro.notify_one();
}

void FinestraOrdinata::TogliOfferta(Nodo& n, std::size_t pezzo) {
    if (n.pezzoOfferto && n.prossimoPezzo == pezzo + 1) {
        m_compiti.erase(PostoPezzo(n.chiave, pezzo));
        n.pezzoOfferto = false;
    }
    n.prossimoPezzo = std::max(n.prossimoPezzo, pezzo + 1);
    n.pezzi[pezzo].stato = StatoPezzo::InLettura;
    ++n.inLettura;
    OffriPezzo(n);
}

void FinestraOrdinata::Pubblica(Nodo& n, Elenco e, bool passo) {
    try {
        Metti(n, e, passo);
    } catch (...) {
        // No memory left to keep the listing: the walk meets the failure here.
        n.cartella = Descrittore();
        n.errore = std::current_exception();
        n.file.clear();
        n.sottodirectory.clear();
        n.pezzi.clear();
        n.elencato = true;
    }
    Pubblicato(n);
}

void FinestraOrdinata::Metti(Nodo& n, Elenco& e, bool passo) {
    const std::size_t pezzi = (e.file.size() + m_limiti.pezzo - 1) / m_limiti.pezzo;
    n.pezzi.resize(pezzi);
    n.errore = e.errore;
    n.cartella = std::move(e.cartella);
    n.file = std::move(e.file);
    n.sottodirectory = std::move(e.sottodirectory);
    n.elencato = true;
    if (e.letti) {
        Pezzo& primo = n.pezzi[0];
        primo.fatti = std::move(e.fatti);
        primo.stato = StatoPezzo::Letto;
        n.letti = 1;
        n.prossimoPezzo = 1;
        if (!passo) {
            primo.contato = true;
            m_fileAvanti += primo.fatti.size();
        }
    } else if (!passo && pezzi > 1 && !m_chiusa) {
        TogliOfferta(n, 0);  // this thread reads it next
    } else {
        OffriPezzo(n);
    }
    // Below the walk's depth nothing is entered: nothing is read ahead.
    if (!n.errore && m_sottodirectory && !n.sottodirectory.empty() && n.chiave.size() < kProfonditaMassima)
        Offri(PostoFiglia(n.chiave, 0), {Compito::Tipo::Cartella, &n, 0});
}

bool FinestraOrdinata::PubblicaPezzo(Nodo& n, std::size_t p, std::vector<FattiFile> fatti, bool finito, bool avanti) {
    --n.inLettura;
    Pezzo& pezzo = n.pezzi[p];
    if (!finito) {
        pezzo.stato = StatoPezzo::DaLeggere;
        Pubblicato(n);
        return false;
    }
    pezzo.fatti = std::move(fatti);
    pezzo.stato = StatoPezzo::Letto;
    if (avanti) {
        pezzo.contato = true;
        m_fileAvanti += pezzo.fatti.size();
    }
    if (++n.letti == n.pezzi.size()) n.cartella = Descrittore();
    Pubblicato(n);
    return true;
}

void FinestraOrdinata::Raggiunto(Nodo& n) {
    if (n.anticipato) {
        n.anticipato = false;
        --m_cartelleAvanti;
        ForseSveglia();
    }
}

void FinestraOrdinata::DaiElenco(Nodo& n, std::vector<std::string>& file) {
    // Once every file is read no thread needs the names any more.
    if (n.letti == n.pezzi.size())
        file = std::move(n.file);
    else
        file = n.file;
}

void FinestraOrdinata::RilasciaPezzo(Nodo& n, std::size_t pezzo) {
    Pezzo& p = n.pezzi[pezzo];
    if (p.contato) {
        p.contato = false;
        m_fileAvanti -= p.fatti.size();
        ForseSveglia();
    }
    std::vector<FattiFile>().swap(p.fatti);
}

void FinestraOrdinata::Rilascia(Nodo& n, std::size_t da, std::size_t a) {
    for (std::size_t p = da; p < a; ++p)
        if (n.pezzi[p].stato == StatoPezzo::Letto) RilasciaPezzo(n, p);
}

void FinestraOrdinata::Libera(Nodo* n, Blocco& lock) {
    // A chunk still being read keeps its folder alive until it is done.
    while (n->inLettura > 0) AttendiNotizie(*n, lock);
    if (n->pezzoOfferto) m_compiti.erase(PostoPezzo(n->chiave, n->prossimoPezzo - 1));
    Rilascia(*n, 0, n->pezzi.size());
    m_nodi.erase(n->chiave);  // closes its folder
}

}  // namespace rubricanto
