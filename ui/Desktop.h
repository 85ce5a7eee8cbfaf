#pragma once

// The desktop's default "open" action (a web page, a mail address, a file).

#include <QUrl>

namespace rubricanto::ui {

class Desktop {
public:
    virtual ~Desktop() = default;
    // Hands the address to the desktop's default handler; true on success.
    virtual bool Apri(const QUrl& indirizzo) = 0;
};

class DesktopQt : public Desktop {
public:
    bool Apri(const QUrl& indirizzo) override;
};

}  // namespace rubricanto::ui
