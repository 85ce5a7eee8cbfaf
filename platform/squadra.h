#pragma once

// Threads that share the pieces of one job (the sort keys of a long list).

#include "core/collazione.h"
#include "core/squadra.h"

#include <memory>
#include <vector>

namespace rubricanto {

// The processors this process may run on.
unsigned ProcessoriDisponibili();

class SquadraThread : public Squadra {
public:
    // `thread` in all, the calling one included (0: one per processor). The
    // other threads each get a copy of `collazione`, made here.
    SquadraThread(const Collazione& collazione, unsigned thread);

    void Esegui(std::size_t pezzi, const std::function<void(std::size_t, const Collazione&)>& lavoro) override;

private:
    const Collazione& m_collazione;
    std::vector<std::shared_ptr<const Collazione>> m_copie;  // one per other thread
};

}  // namespace rubricanto
