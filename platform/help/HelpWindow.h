// The help window: the program's own help topics, chosen by the windows' help context numbers.
#pragma once

#include <QTextBrowser>

class HelpWindow : public QTextBrowser
{
public:
    static constexpr int kContents = 0;

    // Shows the topic for a help context number in the one help window, opening it when needed.
    static void showTopic(int context);
    // The one help window, when it is open.
    static HelpWindow *current();
    // The context number of the topic shown last.
    int context() const { return m_context; }

private:
    HelpWindow();
    int m_context = kContents;
};
