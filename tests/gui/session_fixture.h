#pragma once
// What the session tests share: the command fixture with the windows'
// sessions kept in a scratch folder of the test's own, and the sessions
// read back as the tool reads them.

#include "command_fixture.h"
#include "journal/session_file.h"
#include "tests/support/scratch_dir.h"

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

class SessionTest : public CommandTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Where the windows' sessions go: XDG_DATA_HOME/zorvane/sessions.
    std::string sessions_folder_path() const { return data_.path() + "/zorvane/sessions"; }
    // The session files there, by name.
    std::vector<std::string> session_files() const;
    // The one session file there (a failure when there is not exactly one).
    std::string only_session() const;
    // The newest state the file holds.
    static StateRecord latest_state(const std::string& path);

    ScratchDir data_;

private:
    QByteArray saved_data_home_;
};

// Every lifer's program of a state as one-line text.
std::vector<std::string> state_texts(const StateRecord& state);

namespace zorvane {
class LineageWindow;
}
// The Lineage windows shown now.
std::vector<LineageWindow*> lineage_windows();
