// The help window: the program's own help topics, chosen by the windows' help context numbers, with
// Contents, Back and Forward, and a search field that finds topics by their words.
#pragma once

#include <QWidget>

class HelpBrowser;
class QLineEdit;
class QPushButton;

class HelpWindow : public QWidget
{
public:
    static constexpr int kContents = 0;

    // Shows the topic for a help context number in the one help window, opening it when needed.
    static void showTopic(int context);
    // The one help window, when it is open.
    static HelpWindow *current();
    // The page of a context number: "topic<N>.html" when there is one, else the contents.
    static QString pageFor(int context);

    // The context number of the topic shown last.
    int context() const { return m_context; }
    HelpBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_search; }
    // Lists the topics that hold every one of the words.
    void search(const QString &words);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    HelpWindow();
    void pageChanged();

    int m_context = kContents;
    HelpBrowser *m_browser = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
};
