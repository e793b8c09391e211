// What a run costs at an hourly rate, and its text "$####0.#0".
#pragma once

#include <cstdint>
#include <string>

// rate × (H + M × 0.016667 + S × 0.0002777) for the whole hours, minutes and seconds of the elapsed
// time, worked out in extended precision and kept to the 40 significant bits of the six-byte real
// the amount has always been held in (which decides a cent that lies on the half).
double moneyAmount(double rate, std::int64_t elapsedMsec);

// "$" then the whole part (at least one digit, no thousands separator), "." and exactly two decimals,
// rounded half away from zero on the amount's 18 significant decimal digits: $0.00, $12.50, $1234.57.
// A negative amount has its minus sign in front: -$3.00.
std::string moneyText(double amount);
