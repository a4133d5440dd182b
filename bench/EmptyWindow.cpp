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

class BenchWindow : public QWidget {
public:
    BenchWindow(int scale, bool text) : scale_(scale), text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!text_) return;
        QPainter painter(this);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(12 * scale_);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(20 * scale_, 20 * scale_, QStringLiteral("Profiles 100% DPI 800"));
    }

private:
    int scale_;
    bool text_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The main window's size at UiScale 1.0, or 2.0 with a first argument of 2.
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const bool text = argc > 2 && std::strcmp(argv[2], "text") == 0;
    // The face the program registers when fontconfig knows no Tahoma.
    if (text) QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    BenchWindow window(scale, text);
    window.setWindowTitle(text ? "Text window" : "Empty window");
    window.resize(1127 * scale, 740 * scale);
    window.show();
    return app.exec();
}
