// A bare Qt WebEngine view in a window of the phone's proportions, loading one page: the
// yardstick of the web screens in bench/process/idle.py. Says "loaded" on standard output when
// the page's load ends; stays open until it is closed.
//   bench_empty_web_view URL
// Chromium gets the app's default flags (software drawing; no sandbox when run as root) and an
// off-the-record profile, as the app's web views do.
#include <unistd.h>

#include <QApplication>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_empty_web_view URL\n");
        return 2;
    }
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += flags.isEmpty() ? "--disable-gpu" : " --disable-gpu";
    if (geteuid() == 0) flags += " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QApplication app(argc, argv);
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QWebEngineView view;
    view.setPage(&page);
    view.setWindowTitle("Empty web view");
    view.resize(506, 900);
    QObject::connect(&page, &QWebEnginePage::loadFinished, [](bool ok) {
        std::printf(ok ? "loaded\n" : "failed\n");
        std::fflush(stdout);
    });
    page.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    const int code = QApplication::exec();
    view.setPage(nullptr);
    return code;
}
