/*
 * Maps journal events and lifer origins to fixed lower-case words through switches that return
 * string literals, so the caller frees nothing.
 */
#include "journal/session_records.h"

const char* journal_event_name(JournalEvent event) {
    switch (event) {
    case JournalEvent::Created:
        return "created";
    case JournalEvent::Bred:
        return "bred";
    case JournalEvent::MutateTurtle:
        return "mutate";
    case JournalEvent::Paste:
        return "paste";
    case JournalEvent::LoadTurtle:
        return "load";
    case JournalEvent::AllRetire:
        return "all_retire";
    case JournalEvent::AllLive:
        return "all_live";
    case JournalEvent::ShiftClick:
        return "shift_click";
    case JournalEvent::Revert:
        return "revert";
    case JournalEvent::Continue:
        return "continue";
    case JournalEvent::Undo:
        return "undo";
    case JournalEvent::Redo:
        return "redo";
    case JournalEvent::KeepFavourite:
        return "keep_favourite";
    case JournalEvent::LetGoFavourite:
        return "let_go_favourite";
    }
    // Reached only by a value outside the enumerators, such as an unchecked number cast to the
    // type; the caller still gets printable text.
    return "unknown";
}

const char* lifer_edit_name(LiferOrigin origin) {
    switch (origin) {
    case LiferOrigin::Mutated:
        return "mutate";
    case LiferOrigin::Pasted:
        return "paste";
    case LiferOrigin::Loaded:
        return "load";
    case LiferOrigin::Fresh:
    case LiferOrigin::Bred:
        break;
    }
    // Fresh and Bred break out of the switch to here, so test for null before making a std::string
    // of the result.
    return nullptr;
}
