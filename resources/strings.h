#pragma once
// The string table: window titles and class names.

// Null when the table has no such entry.
const char* load_string(int id);
