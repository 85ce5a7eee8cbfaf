#include "core/percorsi.h"

#include "core/testo.h"

namespace rubricanto {

std::string RisolviDirectory(std::string_view testo, std::string_view home, std::string_view corrente) {
    std::string t(Trim(testo));
    if (t.empty()) return t;
    if (t[0] == '~' && (t.size() == 1 || t[1] == '/')) {
        std::string casa(home);
        while (!casa.empty() && casa.back() == '/') casa.pop_back();
        t = casa + t.substr(1);
        if (t.empty()) t = "/";
    }
    if (t[0] != '/') {
        std::string base(corrente);
        if (base.empty() || base.back() != '/') base += '/';
        t = base + t;
    }
    return t;
}

std::string ConBarraFinale(std::string_view percorso) {
    std::string r(percorso);
    if (r.empty() || r.back() != '/') r += '/';
    return r;
}

}  // namespace rubricanto
