#pragma once

// The desktop's default "open" action (a web page, a mail address, a file),
// and its file manager showing a file in its folder.

#include <QUrl>

#include <string>

namespace rubricanto::ui {

class Desktop {
public:
    virtual ~Desktop() = default;
    // Hands the address to the desktop's default handler; true on success.
    virtual bool Apri(const QUrl& indirizzo) = 0;
    // Asks the file manager to show `file` (a file URL) selected in its
    // folder; false when no file manager answered.
    virtual bool MostraNellaCartella(const QUrl& file) = 0;
};

// The session's desktop: QDesktopServices, and the file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems on the session bus).
class DesktopQt : public Desktop {
public:
    // How long the file manager may take to answer.
    static constexpr int AttesaGestoreFile = 5000;  // ms

    bool Apri(const QUrl& indirizzo) override;
    bool MostraNellaCartella(const QUrl& file) override;
};

// A file path (bytes, as the file system gives them) as a file URL that
// keeps every byte of the name, also bytes that are not UTF-8.
QUrl UrlFile(const std::string& percorso);

// Shows `file` in its folder: the file manager when one answers, otherwise
// the folder opened with the desktop's default action; false when neither
// could be done.
bool MostraFileNellaCartella(Desktop& desktop, const std::string& file);

}  // namespace rubricanto::ui
