// libspeechd, opened when the clock first speaks through the desktop's speech service: a clock that
// speaks with its clips never loads it. Each function here stands for the library's own and fails
// the library's own way when it cannot be opened; speechdLibraryWhy() says why.
#include "platform/speech/SpeechdLibrary.h"

#include "platform/LateLibrary.h"

#include <libspeechd.h>

namespace {
LateLibrary speechdLibrary(HORAVOX_SPEECHD_SONAME);
} // namespace

const char *speechdLibraryWhy()
{
    return speechdLibrary.why();
}

HORAVOX_LATE_FUNCTION(speechdLibrary, SPDConnection *, spd_open2,
                      (const char *client_name, const char *connection_name, const char *user_name,
                       SPDConnectionMode mode, const SPDConnectionAddress *address, int autospawn,
                       char **error_result),
                      (client_name, connection_name, user_name, mode, address, autospawn, error_result),
                      nullptr)
HORAVOX_LATE_FUNCTION(speechdLibrary, void, spd_close, (SPDConnection * connection), (connection), )
HORAVOX_LATE_FUNCTION(speechdLibrary, int, spd_say,
                      (SPDConnection * connection, SPDPriority priority, const char *text),
                      (connection, priority, text), -1)
HORAVOX_LATE_FUNCTION(speechdLibrary, int, spd_set_language,
                      (SPDConnection * connection, const char *language), (connection, language), -1)
HORAVOX_LATE_FUNCTION(speechdLibrary, int, spd_set_synthesis_voice,
                      (SPDConnection * connection, const char *voice_name), (connection, voice_name), -1)
HORAVOX_LATE_FUNCTION(speechdLibrary, int, spd_set_notification_on,
                      (SPDConnection * connection, SPDNotification notification), (connection, notification),
                      -1)
HORAVOX_LATE_FUNCTION(speechdLibrary, SPDVoice **, spd_list_synthesis_voices, (SPDConnection * connection),
                      (connection), nullptr)
HORAVOX_LATE_FUNCTION(speechdLibrary, void, free_spd_voices, (SPDVoice * *voices), (voices), )
