#pragma once
// A scratch folder for the files a test makes, and whole-file reads and writes.

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::string& path);
// Throws when the file cannot be written, so no test goes on without it.
void write_file(const std::string& path, const std::string& bytes);
