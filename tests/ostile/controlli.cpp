#include "controlli.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace rubricanto::test {

namespace {

void RaccogliErrore(void* dati, xmlErrorPtr errore) {
    auto* errori = static_cast<std::vector<std::string>*>(dati);
    std::string testo = errore->message != nullptr ? errore->message : "?";
    while (!testo.empty() && testo.back() == '\n') testo.pop_back();
    errori->push_back("line " + std::to_string(errore->line) + ": " + testo);
}

// Routes libxml2's reports into a list for as long as it lives.
class Raccolta {
public:
    explicit Raccolta(std::vector<std::string>& errori) {
        xmlSetStructuredErrorFunc(&errori, RaccogliErrore);
    }
    ~Raccolta() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
    Raccolta(const Raccolta&) = delete;
    Raccolta& operator=(const Raccolta&) = delete;
};

std::string Attributo(xmlNodePtr nodo, const char* nome) {
    xmlChar* v = xmlGetProp(nodo, reinterpret_cast<const xmlChar*>(nome));
    if (v == nullptr) return {};
    std::string r(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

std::string Testo(xmlNodePtr nodo) {
    xmlChar* v = xmlNodeGetContent(nodo);
    if (v == nullptr) return {};
    std::string r(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

bool Nome(xmlNodePtr nodo, const char* nome) {
    return nodo->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(nodo->name), nome) == 0;
}

void VisitaHtml(xmlNodePtr nodo, PaginaHtml& pagina) {
    for (xmlNodePtr n = nodo; n != nullptr; n = n->next) {
        if (Nome(n, "tr")) {
            ++pagina.righeTabella;
            pagina.celle.push_back(0);
        } else if (Nome(n, "td") && !pagina.celle.empty()) {
            ++pagina.celle.back();
        } else if (Nome(n, "a") && xmlHasProp(n, reinterpret_cast<const xmlChar*>("href")) != nullptr) {
            pagina.link.push_back({Attributo(n, "href"), Testo(n), pagina.righeTabella - 1});
        }
        VisitaHtml(n->children, pagina);
    }
}

}  // namespace

std::vector<std::string> RigheCrLf(std::string_view testo, bool& completo) {
    std::vector<std::string> righe;
    completo = true;
    while (!testo.empty()) {
        const auto fine = testo.find("\r\n");
        if (fine == std::string_view::npos) {
            completo = false;
            righe.emplace_back(testo);
            break;
        }
        const std::string_view riga = testo.substr(0, fine);
        if (riga.find_first_of("\r\n") != std::string_view::npos) completo = false;
        righe.emplace_back(riga);
        testo.remove_prefix(fine + 2);
    }
    return righe;
}

std::string ComeHtml(const std::string& nome) {
    if (Utf8Corretto(nome)) return nome;
    std::string r;
    for (char ch : nome) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            r += ch;
        } else {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

std::set<std::string> Voci(const std::string& cartella) {
    std::set<std::string> r;
    DIR* d = opendir(cartella.c_str());
    if (d == nullptr) return r;
    while (const dirent* v = readdir(d))
        if (std::strcmp(v->d_name, ".") != 0 && std::strcmp(v->d_name, "..") != 0) r.insert(v->d_name);
    closedir(d);
    return r;
}

bool FileRegolare(const std::string& percorso) {
    struct stat st {};
    return stat(percorso.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DecodificaPercento(std::string_view href) {
    const auto cifra = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (href.substr(0, 2) == "//") return {};
    href = href.substr(0, href.find_first_of("#?"));
    std::string r;
    for (std::size_t i = 0; i < href.size(); ++i) {
        if (href[i] == '%' && i + 2 < href.size() && cifra(href[i + 1]) >= 0 &&
            cifra(href[i + 2]) >= 0) {
            r += static_cast<char>(cifra(href[i + 1]) * 16 + cifra(href[i + 2]));
            i += 2;
        } else {
            r += href[i];
        }
    }
    return r;
}

DocumentoXml LeggiXml(const std::string& testo) {
    DocumentoXml d;
    xmlDocPtr doc = nullptr;
    {
        Raccolta raccolta(d.errori);
        doc = xmlReadMemory(testo.data(), static_cast<int>(testo.size()), "lista.xml", nullptr,
                            XML_PARSE_NONET | XML_PARSE_PEDANTIC);
    }
    if (doc == nullptr) return d;
    d.letto = true;
    xmlNodePtr radice = xmlDocGetRootElement(doc);
    if (radice != nullptr) {
        d.radice = reinterpret_cast<const char*>(radice->name);
        for (xmlNodePtr dir = radice->children; dir != nullptr; dir = dir->next) {
            if (!Nome(dir, "directory")) continue;
            for (xmlNodePtr box = dir->children; box != nullptr; box = box->next) {
                if (!Nome(box, "box")) continue;
                for (xmlNodePtr item = box->children; item != nullptr; item = item->next)
                    if (Nome(item, "item")) d.item.push_back({Attributo(dir, "path"), Attributo(box, "nome"), Testo(item)});
            }
        }
    }
    xmlFreeDoc(doc);
    return d;
}

PaginaHtml LeggiHtml(const std::string& testo) {
    PaginaHtml p;
    htmlDocPtr doc = nullptr;
    {
        Raccolta raccolta(p.errori);
        doc = htmlReadMemory(testo.data(), static_cast<int>(testo.size()), "lista.htm", "UTF-8", HTML_PARSE_NONET);
    }
    if (doc == nullptr) return p;
    p.letta = true;
    VisitaHtml(xmlDocGetRootElement(doc), p);
    xmlFreeDoc(doc);
    return p;
}

std::string Impacchetta(const std::vector<std::string>& pezzi) {
    std::string r;
    for (const auto& p : pezzi) r += std::to_string(p.size()) + ":" + p;
    return r;
}

std::vector<std::string> Spacchetta(std::string_view testo) {
    std::vector<std::string> r;
    while (!testo.empty()) {
        const auto due = testo.find(':');
        if (due == std::string_view::npos) break;
        const std::size_t n = std::stoul(std::string(testo.substr(0, due)));
        r.emplace_back(testo.substr(due + 1, n));
        testo.remove_prefix(std::min(testo.size(), due + 1 + n));
    }
    return r;
}

}  // namespace rubricanto::test
