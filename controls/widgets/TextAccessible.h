// Installs the program's own accessible interfaces for text fields and spin boxes in place of the
// toolkit's, whose word and sentence look-ups hang at the end of a text (seen with Qt 6.4). They are
// used with every toolkit version: they answer the same questions, and a probe of the toolkit's
// would itself hang.
#pragma once

namespace TextAccessible {

// Once per program, before the first window is shown.
void install();

} // namespace TextAccessible
