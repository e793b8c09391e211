// The windows' contexts, from the application's state and services.
#include "shell/windows/WindowContexts.h"

#include "alarms/AlarmTable.h"
#include "core/application/Application.h"
#include "options/CustomColors.h"
#include "timers/RateList.h"

AlarmSetContext alarmSetContext(Application &app)
{
    return AlarmSetContext{app.alarmTable(), app.clock(), app.profile(), app,
                           AlarmEditor::FileState{app.dataFile(kAlarmFileName), app.alarmTable().loadError(),
                                                  app.creationError()}};
}

OptionsContext optionsContext(Application &app)
{
    return OptionsContext{app.settings(),
                          app.hotKey(),
                          app.macroSet().engine(),
                          app.clock(),
                          app.profile(),
                          app,
                          app.dataFile(kCustomColorsFileName),
                          [&app](const TClockSettings &settings, const HotKeySettings &hotKey) {
                              app.applyOptions(settings, hotKey);
                          }};
}

TimerContext timerContext(Application &app)
{
    return TimerContext{app, app.elapsedClock(), app.sound(), app.dataFile(std::string(RateList::kFileName))};
}

CdWindowContext cdWindowContext(Application &app, HelpDesk &help)
{
    return CdWindowContext{app.player(), app.profile(), app, help};
}
