#pragma once
// SIGTERM, SIGHUP and SIGINT (a plain kill, a logout, a closed terminal,
// Ctrl+C) end the event loop as QCoreApplication::exit(0) does, so that the
// program ends as its Exit command ends it instead of where it stands. The
// handler only writes a byte to a pipe; the Qt thread reads it.

#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

namespace zorvane {

class QuitSignals {
public:
    static constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

    // Takes the signals until destroyed, but leaves ignored those the program
    // was started ignoring (nohup, a background job). One at a time; needs
    // the application object.
    QuitSignals();
    // Gives the signals back their handling from before.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether a signal has ended the event loop that was running when the
    // Qt thread took it.
    bool received() const { return received_; }

private:
    void take_signals();

    std::array<int, 2> pipe_{-1, -1}; // read end, write end
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
    bool received_ = false;
};

} // namespace zorvane
