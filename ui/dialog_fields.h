#pragma once
// How the program's dialogs read their fields and numbers.

#include <cstdint>
#include <string>

class ModalDialog;

// What a dialog reads of a text field: at most 31 bytes of it.
inline constexpr int kDialogFieldMax = 31;
std::string dialog_field(const ModalDialog& dialog, int id);

// The leading decimal digits of text as a number, held at max once it
// passes it (so no length of digits overflows); 0 when text does not start
// with a digit.
std::int64_t leading_number(const std::string& text, std::int64_t max);
