#pragma once
// What the dialogs remember for the rest of the run: each offers the answer
// it was last given. One object holds it all, so that nothing of one run's
// answers hides in the dialogs' files and a test can start from the defaults.

#include "evolve/settings.h"

#include <QSize>
#include <string>

namespace zorvane {

// The Turtle Animation dialog's answer.
struct AnimationChoice {
    QSize size{512, 512};
    int seconds = 5;
};

// The Enhanced Metafile Mapping dialog's answer.
struct MetafileSettings {
    std::string pen_size = "1"; // as typed, at most 31 bytes
    std::string map_code = "LM";
};

struct RememberedChoices {
    // New Population's settings: its texts as of the last OK, its sliders as
    // of their last move, OK or not.
    PopSettings population = default_pop_settings();
    QSize image_size{512, 512}; // the Image Size dialog's
    AnimationChoice animation;
    MetafileSettings metafile;
    std::string print_pen_size = "0"; // the Print Pensize dialog's, as typed

    // Every answer back to what the program starts with.
    void reset() { *this = RememberedChoices(); }
};

// The run's one set, which every dialog reads and writes.
RememberedChoices& remembered_choices();

} // namespace zorvane
