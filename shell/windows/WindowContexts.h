// Each window's context, made from the application object: the one domain object the window edits and
// the services it uses. The register opens the windows with them; the windows' tests make theirs here.
#pragma once

#include "alarms/widgets/Alarmst.h"
#include "cdplayer/widgets/CdWindowContext.h"
#include "options/widgets/Options.h"
#include "timers/widgets/TimerWindow.h"

class Application;
class HelpDesk;

AlarmSetContext alarmSetContext(Application &app);
OptionsContext optionsContext(Application &app);
TimerContext timerContext(Application &app);
CdWindowContext cdWindowContext(Application &app, HelpDesk &help);
