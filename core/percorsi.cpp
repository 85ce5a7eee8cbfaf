#include "core/percorsi.h"

#include "core/testo.h"

namespace rubricanto {

namespace {

// "~" or "~/..." with the home folder in place of the "~". The home's own
// trailing slashes are dropped so that one "/" joins it to the rest; a home
// of "/" alone gives "/". The result is built in a fresh string: assigning
// to the text being rewritten made GCC 12 at -O3 see an overlapping copy
// that cannot happen (-Wrestrict).
std::string ConCasa(std::string_view t, std::string_view home) {
    while (!home.empty() && home.back() == '/') home.remove_suffix(1);
    std::string r;
    r.reserve(home.size() + t.size());
    r.append(home).append(t.substr(1));
    if (r.empty()) r.push_back('/');
    return r;
}

}  // namespace

std::string RisolviDirectory(std::string_view testo, std::string_view home, std::string_view corrente) {
    std::string t(Trim(testo));
    if (t.empty()) return t;
    if (t[0] == '~' && (t.size() == 1 || t[1] == '/')) t = ConCasa(t, home);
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
