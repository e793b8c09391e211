// The time as the locale of a language writes it in short, for languages the phrase table lacks.
#pragma once

#include <string>

// "19:05" for sv, "7:05 PM" for a 12-hour locale (hour 0..23).
std::string QtShortTime(const std::string &language, int hour, int minute);
