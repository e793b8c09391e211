"""Runs the Orca screen reader for a test: on the session and accessibility bus of the environment, with
its preferences in a folder of the test's own, its debug log (which holds every "SPEECH OUTPUT") written
line by line to the file named. Orca's own launcher is not used: it refuses to start beside another
Orca of the same user anywhere on the machine, and its --replace ends those. Run with the system's
python3. It speaks to no speech service (one the machine runs may be busy or never answer): what it
would say is in the log all the same.

    orca_headless.py PREFS_FOLDER LOG_FILE"""
import sys


def main():
    prefs, log = sys.argv[1], sys.argv[2]
    from orca import debug
    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1)
    from orca import orca, speech

    def no_service(*_):
        raise RuntimeError("no speech service for a test")
    speech._initSpeechServer = no_service
    manager = orca.getSettingsManager()
    manager.activate(prefs, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
