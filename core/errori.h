#pragma once

// The failures the core throws and catches by their kind: a folder that
// cannot be read, a file that cannot be written.

#include <stdexcept>
#include <string>

namespace rubricanto {

// A directory that cannot be opened or read. Its text describes the failure.
class ErroreDirectory : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be created, opened or written. Its text describes the
// failure (the file's name and the system's reason).
class ErroreFile : public std::runtime_error {
public:
    explicit ErroreFile(const std::string& testo, int codice = 0)
        : std::runtime_error(testo), m_codice(codice) {}
    int Codice() const { return m_codice; }

private:
    int m_codice;
};

// A save's target that could not be opened or created: nothing was written
// and the target is as it was. Its text is the system's reason.
class ErroreApertura : public ErroreFile {
public:
    using ErroreFile::ErroreFile;
};

// A save that was to make a new file, not to replace one, found a file of
// the target's name there (it appeared while the list was being made or
// written): nothing was replaced and that file is as it was.
class ErroreFileEsistente : public ErroreFile {
public:
    using ErroreFile::ErroreFile;
};

}  // namespace rubricanto
