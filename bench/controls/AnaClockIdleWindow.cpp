// A window holding only an analog clock, so that anaclock-idle can measure what an idle one costs.
#include "controls/widgets/AnaClock.h"
#include "platform/SystemClock.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int width = 198;
    int height = 70;
    if (argc >= 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    SystemClock clock;
    QWidget window;
    window.setWindowTitle(QStringLiteral("anaclock-idle"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TAnalogClock(&window, clock));
    window.resize(width > 0 ? width : 198, height > 0 ? height : 70);
    window.show();
    return app.exec();
}
