#pragma once
// Each lifer's one-line program text, by lifer (null for no program), as
// scoring can leave it for the journal.

#include <memory>
#include <string>
#include <vector>

using ProgramTexts = std::vector<std::shared_ptr<const std::string>>;
