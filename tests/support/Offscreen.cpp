// Widget tests run on Qt's offscreen platform unless the environment asks for another.
#include <cstdlib>

namespace {
const int kOffscreen = (setenv("QT_QPA_PLATFORM", "offscreen", 0), 0);
}
