// An empty Qt window of the main window's size: what start-up time and memory are measured against.
// With "text" it also draws one line in the interface font, which shows what drawing any text
// costs (the text shaping and font libraries, the font file, the glyphs).
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(12 * scale);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(20 * scale, 20 * scale, QStringLiteral("Profiles 100% DPI 800"));
    }

public:
    int scale = 1;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The main window's size at UiScale 1.0, or 2.0 with a first argument of 2.
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const bool text = argc > 2 && std::strcmp(argv[2], "text") == 0;
    TextWindow textWindow;
    QWidget emptyWindow;
    QWidget& window = text ? textWindow : emptyWindow;
    if (text) {
        textWindow.scale = scale;
        // The face the program registers when fontconfig knows no Tahoma.
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    }
    window.setWindowTitle(text ? "Text window" : "Empty window");
    window.resize(1127 * scale, 740 * scale);
    window.show();
    return app.exec();
}
