// Opening the help window at a topic, for a Help button that is not F1 (F1 finds its own number).
#pragma once

class HelpDesk
{
public:
    virtual ~HelpDesk() = default;
    // The topic of a help context number (platform/help/HelpTopics.h).
    virtual void showHelp(int context) = 0;
};
