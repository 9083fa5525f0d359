// mkicon: an SVG icon rendered into the sizes of an icon theme.
//   mkicon SOURCE.svg THEME_FOLDER CONTEXT NAME SIZE...
// writes THEME_FOLDER/scalable/CONTEXT/NAME.svg (the source itself) and
// THEME_FOLDER/<SIZE>x<SIZE>/CONTEXT/NAME.png for each size, making the
// folders. Exit codes: 0 done, 1 wrong command line, 2 the source cannot be
// read, 3 a file cannot be written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool copyReplacing(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6) {
        std::fputs("usage: mkicon SOURCE.svg THEME_FOLDER CONTEXT NAME SIZE...\n", stderr);
        return 1;
    }
    const QString source = args[1];
    const QString theme = args[2];
    const QString context = args[3];
    const QString name = args[4];
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "mkicon: cannot read %s\n", qPrintable(source));
        return 2;
    }
    const QString scalable = QStringLiteral("%1/scalable/%2").arg(theme, context);
    if (!QDir().mkpath(scalable) || !copyReplacing(source, scalable + u'/' + name + QStringLiteral(".svg"))) {
        std::fprintf(stderr, "mkicon: cannot write into %s\n", qPrintable(scalable));
        return 3;
    }
    for (const QString& size : args.mid(5)) {
        const int pixels = size.toInt();
        if (pixels <= 0) {
            std::fprintf(stderr, "mkicon: not a size: %s\n", qPrintable(size));
            return 1;
        }
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/%3").arg(theme).arg(pixels).arg(context);
        if (!QDir().mkpath(folder) || !image.save(folder + u'/' + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "mkicon: cannot write into %s\n", qPrintable(folder));
            return 3;
        }
    }
    return 0;
}
