// bare-label: the toolkit's floor for the start-up benchmark, a Qt Widgets program that shows one
// label in a window titled "Bare Label" and does nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("12:34 PM"));
    label.setWindowTitle(QStringLiteral("Bare Label"));
    label.resize(200, 80);
    label.show();
    return app.exec();
}
