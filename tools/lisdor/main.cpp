/*
 * Entry point of lisdor. The command line is parsed into Options before any Qt application object
 * exists. Then either the text dump runs under a QCoreApplication with no display, or the viewer
 * window opens under a QApplication. Parse errors and the help text go straight to the C streams,
 * and bad usage exits with code 1.
 */
#include "TextDump.h"
#include "SheetView.h"
#include "ViewerWindow.h"

#include "platform/format/FormatSettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <cstdio>

namespace {

struct Options {
    bool dump = false;
    bool recalc = false;
    bool exitAfterPaint = false;
    bool help = false;
    QString password;
    QString file;
};

// Reads the command line before any application object exists, so that the
// text mode needs no display.
std::optional<Options> parse(const QStringList& args, QString& problem)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dump"))
            o.dump = true;
        else if (a == QLatin1String("--recalc"))
            o.recalc = true;
        else if (a == QLatin1String("--exit-after-paint"))
            o.exitAfterPaint = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            o.help = true;
        else if (a == QLatin1String("--password")) {
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("после --password нужен пароль");
                return std::nullopt;
            }
            // Takes the next argument as the password even when it starts with dashes.
            o.password = args[++i];
        }
        else if (a.startsWith(QLatin1String("--password=")))
            o.password = a.mid(11);
        else if (a.startsWith(QLatin1String("--")) && a != QLatin1String("--")) {
            problem = QStringLiteral("неизвестный параметр %1").arg(a);
            return std::nullopt;
        } else if (o.file.isEmpty())
            o.file = a == QLatin1String("--") && i + 1 < args.size() ? args[++i] : a;
        else {
            problem = QStringLiteral("лишний параметр %1").arg(a);
            return std::nullopt;
        }
    }
    return o;
}

const char* const kUsage = "использование: lisdor [ФАЙЛ.xls] [--password ПАРОЛЬ]\n"
                           "               lisdor --dump ФАЙЛ.xls [--password ПАРОЛЬ] [--recalc]\n";

int runDump(int argc, char** argv, const Options& o)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (o.file.isEmpty()) {
        err << kUsage;
        return lisdor::DumpUsage;
    }
    // Number formatting follows the system locale, set only after usage has been checked.
    format::initFromSystemLocale();
    return lisdor::dumpWorkbook({o.file, o.password, o.recalc}, out, err);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString problem;
    const auto options = parse(args, problem);
    if (!options) {
        std::fprintf(stderr, "lisdor: %s\n%s", problem.toLocal8Bit().constData(), kUsage);
        return lisdor::DumpUsage;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The dump returns before any QApplication is made, so it runs without a display.
    if (options->dump)
        return runDump(argc, argv, *options);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lisdor"));
    QTranslator qtTexts;
    // Qt's own dialogs and buttons get Russian texts when that translation is found; otherwise
    // they keep their built-in texts.
    if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    format::initFromSystemLocale();

    lisdor::ViewerWindow window;
    // Without a window manager to maximise it, the window still fills the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->availableGeometry().size());
    // The file is opened before the window shows, so password prompts and error boxes appear on
    // their own.
    if (!options->file.isEmpty())
        window.openFile(options->file, options->password);
    if (options->exitAfterPaint)
        QObject::connect(window.sheetView(), &lisdor::SheetView::painted, &app, &QApplication::quit,
                         Qt::QueuedConnection);
    window.showMaximized();
    return app.exec();
}
