/*
 * Builds the shared answers on first use and returns that same object afterwards.
 */
#include "ui/remembered_choices.h"

namespace zorvane {

RememberedChoices& remembered_choices() {
    static RememberedChoices choices;
    return choices;
}

} // namespace zorvane
