// Renders SVG pictures to PNG files at the size the SVG declares (its width and height in
// pixels). Used by the build to turn the sources under assets/ into the app's pictures.
//
//   render-svg IN.svg OUT.png [IN.svg OUT.png ...]
//
// Any warning of the SVG renderer counts as a failure: an unsupported element would otherwise
// just vanish from the picture without anybody noticing.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int svgWarnings = 0;

// Only the SVG renderer's complaints matter here; start-up chatter of the platform is dropped.
void countSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool fromSvg = context.category && QByteArray(context.category).startsWith("qt.svg");
    if (fromSvg && type != QtDebugMsg && type != QtInfoMsg) ++svgWarnings;
    if (fromSvg || type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool renderOne(const QString& in, const QString& out) {
    const int warningsBefore = svgWarnings;
    QSvgRenderer renderer(in);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render-svg: %s is not a valid SVG picture\n", qPrintable(in));
        return false;
    }
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        std::fprintf(stderr, "render-svg: %s declares no width and height\n", qPrintable(in));
        return false;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (svgWarnings != warningsBefore) {
        std::fprintf(stderr, "render-svg: %s uses something the renderer does not support\n",
                     qPrintable(in));
        return false;
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!image.convertToFormat(QImage::Format_ARGB32).save(out, "PNG")) {
        std::fprintf(stderr, "render-svg: cannot write %s\n", qPrintable(out));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts and painting need a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(countSvgWarnings);
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: render-svg IN.svg OUT.png [IN.svg OUT.png ...]\n");
        return 2;
    }
    bool ok = true;
    for (qsizetype i = 0; i < args.size(); i += 2) ok = renderOne(args[i], args[i + 1]) && ok;
    return ok ? 0 : 1;
}
