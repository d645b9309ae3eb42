/*
 * Keeps each test's session files in a scratch folder by pointing XDG_DATA_HOME at it, and reads
 * them back from disk. The listing feeds the check for a single file, whose path can then be
 * opened for its newest state. The free functions flatten a state's programs and the visible
 * Lineage windows into vectors a test can compare.
 */
#include "session_fixture.h"

#include "ui/lineage_window.h"

#include <QApplication>
#include <algorithm>
#include <filesystem>

void SessionTest::SetUp() {
    saved_data_home_ = qgetenv("XDG_DATA_HOME");
    // Set before the base SetUp, so whatever that starts already sees the scratch folder.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data_.path()));
    CommandTest::SetUp();
}

void SessionTest::TearDown() {
    CommandTest::TearDown();
    qputenv("XDG_DATA_HOME", saved_data_home_);
}

std::vector<std::string> SessionTest::session_files() const {
    std::vector<std::string> files;
    std::error_code error;
    // With the error_code a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(sessions_folder_path(), error)) {
        if (entry.path().extension() == ".zvs") {
            files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(files.begin(), files.end());
    return files;
}

std::string SessionTest::only_session() const {
    const std::vector<std::string> files = session_files();
    EXPECT_EQ(files.size(), 1u);
    // EXPECT does not stop the test, so an empty list must not reach front().
    return files.empty() ? std::string() : files.front();
}

StateRecord SessionTest::latest_state(const std::string& path) {
    SessionFile file(path);
    return file.reader().latest_state();
}

std::vector<std::string> state_texts(const StateRecord& state) {
    std::vector<std::string> texts;
    for (const LiferRecord& lifer : state.lifers) {
        texts.push_back(lifer.program ? *lifer.program : std::string());
    }
    return texts;
}

std::vector<LineageWindow*> lineage_windows() {
    std::vector<LineageWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<LineageWindow*>(widget); window && window->isVisible()) {
            windows.push_back(window);
        }
    }
    return windows;
}
