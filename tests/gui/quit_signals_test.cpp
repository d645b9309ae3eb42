// SIGTERM, SIGHUP and SIGINT end the program as Exit does: the event loop
// ends and every population window closes its session cleanly.

#include "platform/quit_signals.h"
#include "resources/ids.h"
#include "session_fixture.h"
#include "ui/main_window.h"
#include "ui/shell.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <csignal>
#include <cstring>

namespace {

class QuitSignalsTest : public SessionTest {
protected:
    // The sessions of the windows open now.
    static std::vector<std::string> open_sessions() {
        std::vector<std::string> paths;
        for (const PopulationWindow* window : logo_windows()) {
            paths.push_back(window->session_path());
        }
        return paths;
    }

    // run_until_exit with a main window of its own; a loop nothing else
    // ends gives kLeftRunning.
    int run_guarded(const QuitSignals& quit_signals) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kLeftRunning); });
        guard.start(kWindowPatienceMs);
        const int code = run_until_exit(std::make_unique<MainWindow>(), quit_signals);
        window_ = nullptr;
        return code;
    }

    void expect_closed_cleanly(const std::vector<std::string>& paths) {
        EXPECT_TRUE(logo_windows().empty());
        for (const std::string& path : paths) {
            SessionFile file(path);
            EXPECT_TRUE(file.reader().closed_cleanly()) << path;
        }
    }

    static constexpr int kLeftRunning = 99;
};

void (*handler_of(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

} // namespace

TEST_F(QuitSignalsTest, EachSignalEndsTheLoopAndEveryWindowClosesItsSession) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        open_window();
        ASSERT_TRUE(choose(res::kCmdEvolve));
        const std::string evolved = window_->session_path();
        open_logo_window(8, QSize(200, 150));
        const std::vector<std::string> paths = open_sessions();
        ASSERT_EQ(paths.size(), 2u);

        QuitSignals quit_signals;
        std::raise(signal);
        EXPECT_EQ(run_guarded(quit_signals), 0);
        EXPECT_TRUE(quit_signals.received());
        expect_closed_cleanly(paths);
        EXPECT_EQ(latest_state(evolved).generation, 1);
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(QuitSignalsTest, ASignalTakenBeforeTheLoopEndsItAndOneWhileClosingIsTakenToo) {
    open_window();
    const std::vector<std::string> paths = open_sessions();
    QuitSignals quit_signals;
    // A second kill while the windows close must not end the process.
    QObject::connect(window_, &QObject::destroyed, [] { std::raise(SIGTERM); });
    std::raise(SIGTERM);
    // As the recovery question's loop, run before the program's, would take it.
    settle();
    ASSERT_TRUE(quit_signals.received());
    EXPECT_EQ(run_guarded(quit_signals), 0);
    expect_closed_cleanly(paths);
}

TEST_F(QuitSignalsTest, AnIgnoredSignalStaysIgnoredAndTheHandlingBeforeComesBack) {
    std::signal(SIGHUP, SIG_IGN);
    {
        QuitSignals quit_signals;
        EXPECT_NE(handler_of(SIGTERM), SIG_DFL);
        EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
        std::raise(SIGHUP);
        settle();
        EXPECT_FALSE(quit_signals.received());
    }
    EXPECT_EQ(handler_of(SIGTERM), SIG_DFL);
    EXPECT_EQ(handler_of(SIGINT), SIG_DFL);
    EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, SIG_DFL);
}
