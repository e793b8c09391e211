// A small window with one hinted speed button, for trying balloon hints on a real X server.
// It reports on standard output what a test cannot see from outside: "move N" for each mouse move the
// program takes in, "shown X Y W H CORNER" when a balloon appears and "hidden" when it goes.
#include "controls/widgets/Balloon.h"
#include "controls/widgets/BalloonHintWindow.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class Reporter : public QObject
{
public:
    explicit Reporter(TBalloonHintWindow *balloon) : m_balloon(balloon) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove && event->spontaneous() && watched->isWindowType())
            std::printf("move %d\n", ++m_moves);
        if (watched == m_balloon && event->type() == QEvent::Show) {
            const QRect g = m_balloon->geometry();
            std::printf("shown %d %d %d %d %d\n", g.x(), g.y(), g.width(), g.height(),
                        int(m_balloon->Corner()));
        }
        if (watched == m_balloon && event->type() == QEvent::Hide)
            std::printf("hidden\n");
        std::fflush(stdout);
        return false;
    }

private:
    TBalloonHintWindow *m_balloon;
    int m_moves = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QPoint at(300, 300);
    QString hint = QStringLiteral("Preferences");
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--at") && i + 2 < args.size()) {
            at = QPoint(args[i + 1].toInt(), args[i + 2].toInt());
            i += 2;
        } else if (args[i] == QLatin1String("--hint")) {
            hint = args[++i];
        }
    }

    TBalloonHint *hints = TBalloonHint::install(&app);
    Reporter reporter(hints->hintWindow());
    app.installEventFilter(&reporter);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Balloon demo"));
    window.setFixedSize(60, 27);
    auto *button = new QToolButton(&window);
    button->setObjectName(QStringLiteral("SpeedButton1"));
    button->setGeometry(1, 1, 25, 25);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    window.move(at);
    window.show();
    return app.exec();
}
