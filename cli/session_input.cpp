/*
 * Opens a session, picks a generation and turns its stored state into a population. A command
 * calls open_session_input first, then read_session_state, and passes that state to
 * session_population. A SessionError thrown on the way is caught here, printed through input_error
 * and turned into a null or empty result, so callers test the result and need not print again.
 */
#include "cli/session_input.h"

#include "cli/numbers.h"
#include "cli/report.h"

bool is_session_path(const std::string& path) {
    // The path must be longer than the extension, so a bare extension does not count, and the
    // subtraction below cannot wrap around.
    const std::string extension = kSessionFileExtension;
    return path.size() > extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

std::optional<int> one_session_argument(const char* command, const ParsedArgs& args) {
    if (args.positionals.size() == 1) {
        return std::nullopt;
    }
    return usage_error(command,
                       args.positionals.empty() ? "no RUN.zvs given" : "more than one file given");
}

std::unique_ptr<SessionFile> open_session_input(const std::string& path) {
    try {
        return std::make_unique<SessionFile>(path);
    } catch (const SessionError& error) {
        input_error(path, error.what());
        return nullptr;
    }
}

bool generation_option(const ParsedArgs& args, std::optional<int>* generation,
                       std::string* problem) {
    const auto text = args.get(kGenerationOption.name);
    if (!text) {
        return true;
    }
    std::int64_t value = 0;
    // The upper bound keeps the cast to int below from losing anything. When the option is absent,
    // generation is left as the caller set it.
    if (!parse_integer(*text, 0, INT32_MAX, &value)) {
        *problem = "--generation takes a generation's number from 0, not '" + *text + "'";
        return false;
    }
    *generation = static_cast<int>(value);
    return true;
}

std::optional<StateRecord> read_session_state(SessionFile& session, std::optional<int> generation) {
    try {
        SessionReader& reader = session.reader();
        // Held until the function returns, so that the newest generation's number and its state
        // are both read under the one transaction.
        const ReadTransaction snapshot = reader.snapshot();
        return reader.newest_state(generation ? *generation : reader.newest_generation());
    } catch (const SessionError& error) {
        input_error(session.path(), error.what());
        return std::nullopt;
    }
}

PopulationPtr session_population(SessionFile& session, const StateRecord& state) {
    try {
        // As many lifers as the state holds: a session's pop_size, as read.
        PopParams params = session.reader().settings().params;
        params.pop_size = static_cast<int>(state.lifers.size());
        PopulationPtr pop(new_population(params));
        if (!pop) {
            input_error(session.path(), "not enough memory for its population");
            return nullptr;
        }
        fill_population(state, pop.get());
        return pop;
    } catch (const SessionError& error) {
        input_error(session.path(), error.what());
        return nullptr;
    }
}
