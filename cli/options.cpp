/*
 * Turns option text into checked values. An absent option succeeds with a default or with the
 * caller's own value; bad text gives false, and the functions that take a problem string fill it
 * with a sentence quoting the text.
 */
#include "cli/options.h"

#include "cli/numbers.h"
#include "evolve/settings.h"

#include <sstream>
#include <vector>

bool max_steps_option(const ParsedArgs& args, std::int64_t* steps, std::string* problem) {
    *steps = kDefaultMaxSteps;
    const auto text = args.get("--max-steps");
    if (text && !parse_integer(*text, 0, kMaxStepLimit, steps)) {
        *problem = "--max-steps takes a whole number from 0 to " + std::to_string(kMaxStepLimit) +
                   ", not '" + *text + "'";
        return false;
    }
    return true;
}

bool size_option(const ParsedArgs& args, int* width, int* height, std::string* problem) {
    const auto text = args.get("--size");
    if (!text) {
        return true;
    }
    const std::size_t x = text->find('x');
    std::int64_t w = 0;
    std::int64_t h = 0;
    // "800x600" splits into "800" and "600"; "800x600x2" fails because "600x2" is no whole number.
    // Both halves are parsed before either result is stored, so a failure leaves the caller's size
    // alone.
    if (x == std::string::npos || !parse_integer(text->substr(0, x), 1, kMaxPictureSize, &w) ||
        !parse_integer(text->substr(x + 1), 1, kMaxPictureSize, &h)) {
        *problem = "--size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxPictureSize) +
                   ", not '" + *text + "'";
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool unit_fraction(const std::string& text, float* value) {
    double parsed = 0;
    // The range is tested before rounding, so 1.00000001 is refused although it would become 1 in
    // single precision.
    if (!parse_real(text, &parsed) || parsed < 0.0 || parsed > 1.0) {
        return false;
    }
    *value = static_cast<float>(parsed);
    return true;
}

bool multipliers_option(const ParsedArgs& args, FitnessMultipliers* multipliers,
                        std::string* problem) {
    *multipliers = default_pop_params().multipliers;
    const auto text = args.get("--multipliers");
    if (!text) {
        return true;
    }
    std::vector<std::string> fields;
    std::stringstream stream(*text);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    // This order is the order of the numbers in the option.
    double* targets[] = {&multipliers->fwdmult, &multipliers->turnmult, &multipliers->loopmult,
                         &multipliers->clrmult, &multipliers->rptmult,  &multipliers->repmult};
    // getline reports no empty field after a final comma, so "1,1,1,1,1,1," would count as six
    // without the second test. Empty text fails the count first, which keeps back() from being
    // called on it.
    bool good = fields.size() == std::size(targets) && text->back() != ',';
    for (std::size_t i = 0; good && i < fields.size(); ++i) {
        float value = 0;
        good = unit_fraction(fields[i], &value);
        *targets[i] = value;
    }
    if (!good) {
        *problem =
            "--multipliers takes six numbers from 0 to 1 separated by commas, not '" + *text + "'";
    }
    return good;
}
