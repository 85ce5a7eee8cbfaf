#include "core/formati_audio.h"

#include "core/testo.h"

#include <array>
#include <utility>

namespace rubricanto {

namespace {

constexpr std::array<std::pair<std::string_view, FormatoAudio>, 19> kEstensioni = {{
    {"MP3", FormatoAudio::Mp3},       {"FLAC", FormatoAudio::Flac},      {"OGA", FormatoAudio::OggFlac},
    {"OGG", FormatoAudio::Vorbis},    {"OPUS", FormatoAudio::Opus},      {"SPX", FormatoAudio::Speex},
    {"M4A", FormatoAudio::Mp4},       {"M4B", FormatoAudio::Mp4},        {"MP4", FormatoAudio::Mp4},
    {"AAC", FormatoAudio::Mp4},       {"WMA", FormatoAudio::Asf},        {"ASF", FormatoAudio::Asf},
    {"APE", FormatoAudio::Ape},       {"WV", FormatoAudio::WavPack},     {"MPC", FormatoAudio::Musepack},
    {"AIF", FormatoAudio::Aiff},      {"AIFF", FormatoAudio::Aiff},      {"WAV", FormatoAudio::Wav},
    {"AIFC", FormatoAudio::Aiff},
}};

}  // namespace

FormatoAudio FormatoDaEstensione(std::string_view estensione) {
    const std::string maiuscola = MaiuscoloAscii(estensione);
    for (const auto& [nome, formato] : kEstensioni)
        if (nome == maiuscola) return formato;
    return FormatoAudio::Nessuno;
}

FormatoAudio FormatoDaMaschere(std::string_view maschere) {
    if (maschere.size() < 4 || maschere.substr(0, 2) != "*." || maschere.back() != ';') return FormatoAudio::Nessuno;
    const std::string_view estensione = maschere.substr(2, maschere.size() - 3);
    // A single mask: no second one inside it, no wildcard in its extension.
    if (estensione.find_first_of(";*?. ") != std::string_view::npos) return FormatoAudio::Nessuno;
    return FormatoDaEstensione(estensione);
}

}  // namespace rubricanto
