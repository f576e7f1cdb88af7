// An empty Qt app that shows one 1080 x 1920 frame the way Quillora's runtimes do, and says
// "frame 1" on standard output when it is drawn: the yardstick of bench/process/start.py.
//   bench_empty_qt_app            offscreen (QGuiApplication): paints into an image and leaves
//   bench_empty_qt_app --window   a window of the phone's proportions (QApplication), painted
//                                 from a 1080 x 1920 image; stays open until it is closed
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPixelWidth = 1080, kPixelHeight = 1920;

void paintFrame(QImage& frame) {
    QPainter p(&frame);
    p.fillRect(frame.rect(), QColor(0x0b, 0x5f, 0x9e));
}

void sayFrame() {
    std::printf("frame 1\n");
    std::fflush(stdout);
}

class Window : public QWidget {
  public:
    Window() : frame_(kPixelWidth, kPixelHeight, QImage::Format_ARGB32_Premultiplied) {
        const double s = 900.0 / kPixelHeight;
        resize(static_cast<int>(kPixelWidth * s), static_cast<int>(kPixelHeight * s));
        setWindowTitle("Empty Qt app");
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        paintFrame(frame_);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(rect()), frame_);
        painter.end();
        if (!said_) sayFrame();
        said_ = true;
    }

  private:
    QImage frame_;
    bool said_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (!window) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QImage frame(kPixelWidth, kPixelHeight, QImage::Format_ARGB32_Premultiplied);
        paintFrame(frame);
        sayFrame();
        return 0;
    }
    QApplication app(argc, argv);
    Window w;
    w.show();
    return QApplication::exec();
}
