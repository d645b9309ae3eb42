#include "platform/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zorvane {

namespace {

// The live object's write end, for the handler.
volatile std::sig_atomic_t quit_pipe = -1;

void on_quit_signal(int) {
    const int saved = errno;
    const char byte = 0;
    // Non-blocking: a full pipe already holds bytes that will be read.
    [[maybe_unused]] const ssize_t written = ::write(quit_pipe, &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals() {
    assert(quit_pipe == -1);
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ = {-1, -1};
        return; // the signals end the program where it stands, as before
    }
    quit_pipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { take_signals(); });
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) {
            sigaction(kSignals[i], &action, nullptr);
        }
    }
}

QuitSignals::~QuitSignals() {
    if (pipe_[0] == -1) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous_[i], nullptr);
    }
    quit_pipe = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitSignals::take_signals() {
    // Signals that came together, a second kill say, are one quit.
    char bytes[16];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    received_ = true;
    QCoreApplication::exit(0);
}

} // namespace zorvane
