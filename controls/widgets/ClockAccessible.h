// How a screen reader sees the clocks: as text (the time they show, their accessible name), not as an
// empty filler.
#pragma once

namespace ClockAccessible {

// Installs the accessibility factory for the clock panel and the analog clock, once per program.
void install();

} // namespace ClockAccessible
