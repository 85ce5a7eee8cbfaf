#pragma once

// The desktop's default "open" action (a web page, a mail address, a file),
// and its file manager showing a file in its folder.

#include <QUrl>

#include <functional>
#include <string>

namespace rubricanto::ui {

class Desktop {
public:
    virtual ~Desktop() = default;
    // Hands the address to the desktop's default handler; true on success.
    virtual bool Apri(const QUrl& indirizzo) = 0;
    // What becomes of a request to the file manager: true once it answered,
    // false when none did. Called on the window's thread, maybe later.
    using Esito = std::function<void(bool)>;
    // Asks the file manager to show `file` (a file URL) selected in its
    // folder, without waiting for it: the window keeps answering while a
    // file manager starts or hangs.
    virtual void MostraNellaCartella(const QUrl& file, Esito esito) = 0;
};

// The session's desktop: QDesktopServices, and the file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems on the session bus).
class DesktopQt : public Desktop {
public:
    // How long the file manager may take to answer (it may have to start).
    static constexpr int AttesaGestoreFile = 5000;  // ms

    explicit DesktopQt(int attesaGestoreFile = AttesaGestoreFile) : m_attesa(attesaGestoreFile) {}

    bool Apri(const QUrl& indirizzo) override;
    void MostraNellaCartella(const QUrl& file, Esito esito) override;

private:
    int m_attesa;  // ms
};

// A file path (bytes, as the file system gives them) as a file URL that
// keeps every byte of the name, also bytes that are not UTF-8.
QUrl UrlFile(const std::string& percorso);

// Shows `file` in its folder: the file manager when one answers, otherwise
// the folder opened with the desktop's default action; `esito` hears false
// when neither could be done. `desktop` must outlive the file manager's
// answer.
void MostraFileNellaCartella(Desktop& desktop, const std::string& file, Desktop::Esito esito);

}  // namespace rubricanto::ui
