#pragma once

// How many threads read a tree ahead of the walk, and in pieces of what
// size. The rule is kept apart from the threads: plain functions of what
// they look at, so that every case can be checked without starting one.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rubricanto {

// The threads of a walk, the walk's own included: `iniziali` from the
// start, and more, up to `massimo`, while they are seen waiting for the
// device.
struct LavoriLettura {
    unsigned iniziali = 1;
    unsigned massimo = 1;
};

enum class TipoFileSystem { Locale, Rete };

// The kind of file system from its statfs(2) magic number.
TipoFileSystem TipoFileSystemDi(std::uint32_t magico);

// The choice made when the user does not choose. On a warm cache the work
// is the processors' (the system calls and the sorting), so the walk starts
// with one thread per processor, itself included; a cold disk leaves them
// waiting, and then more threads keep more requests outstanding, up to 16
// (twice the processors on a larger machine). On a network file system
// every listing and every file's facts is a round trip, and the round trip,
// not the processors, sets the pace: many threads from the start, and more
// while they are seen waiting, as many as keep a slow link full.
LavoriLettura LavoriPer(unsigned processori, TipoFileSystem tipo);
LavoriLettura LavoriAutomatici(const std::string& radice);
TipoFileSystem TipoFileSystemDelPercorso(const std::string& percorso);

// How many files of a folder one thread reads in one go. On a local disk a
// large piece keeps the bookkeeping small; over a network each file is a
// round trip or more, and a small piece lets several threads share a large
// folder and keeps short every wait of the walk for a piece (a piece of 128
// tagged files at 10 ms of round trip takes seconds, and the stop's rest of
// a folder with it).
std::size_t PezzoPer(TipoFileSystem tipo);

// One look at how busy the processors were since the previous look.
struct SguardoProcessori {
    std::chrono::nanoseconds trascorso{0};  // wall-clock time since the previous look
    std::chrono::nanoseconds usato{0};      // processor time the whole process used meanwhile
    unsigned processori = 1;
    unsigned thread = 1;                    // threads running, the walk's own included
    unsigned aggiungibili = 0;              // threads that may still be added
};

// How long a look is worth taking, and how long it stays worth comparing.
inline constexpr std::chrono::milliseconds kIntervalloSguardi{20};
inline constexpr std::chrono::milliseconds kValiditaSguardo{200};

// How many threads to add after a look: none while the process keeps three
// quarters of the processors busy (the work is theirs), none when the
// previous look is older than `validita` and tells nothing of now; otherwise as many as
// are running, so that their number doubles and a slow device has all it
// takes within a few looks rather than one thread per look.
unsigned ThreadDaAggiungere(const SguardoProcessori& s,
                            std::chrono::nanoseconds validita = kValiditaSguardo);

}  // namespace rubricanto
