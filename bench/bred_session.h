#pragma once
// A session bred at the default settings (but its size) from seed 0.5, a
// generation a command as the window breeds them, in a scratch folder that
// goes with it.

#include <string>

struct BredSession {
    std::string folder;
    std::string path;

    // Generation 0 grown, then generations 1 to `generations` bred.
    BredSession(int lifers, int generations);
    ~BredSession();
    BredSession(const BredSession&) = delete;
    BredSession& operator=(const BredSession&) = delete;

    // A copy of the closed file (and its log) under `name` in the folder,
    // for a benchmark that writes to it; returns its path.
    std::string copy(const std::string& name) const;
};
