#include "shell/app/command_line.h"

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineOption>
#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdio>
#include <cstdlib>

#include "device/device_name.h"
#include "shell/app/termination_signals.h"
#include "shell/app/translations.h"
#include "shell/app/x_display_probe.h"
#include "shell/desktop/activation_token.h"
#include "shell/desktop/autostart.h"
#include "shell/remote/control_command.h"
#include "shell/remote/control_request.h"

namespace {

constexpr const char* program = "rifftap-panel";
constexpr const char* no_display_line =
    "no display: the one DISPLAY or WAYLAND_DISPLAY names does not answer (with neither set, the panel runs "
    "without a window)\n";
constexpr int status_no_display = 1;
constexpr int status_failed = 1;
constexpr int status_usage = 2;
constexpr int x_answer_wait_ms = 5000;

QtMessageHandler g_previous_handler = nullptr;

// Qt's last word when no platform plugin starts (a DISPLAY that no server
// answers) is a fatal message, after which it aborts: it becomes the panel's
// own line and exit status instead. Every other message goes on as before.
void end_without_a_display(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        std::fputs(no_display_line, stderr);
        std::_Exit(status_no_display);
    }
    if (g_previous_handler != nullptr) g_previous_handler(type, context, message);
}

bool has(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

void print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

// Options QGuiApplication and QApplication take from the command line
// themselves, hidden from the usage.
void accept_qt_options(QCommandLineParser& parser) {
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "name", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// --autostart VALUE: the entry written or removed, and what that means.
int set_autostart(const QString& value) {
    const bool on = value == QLatin1String("on");
    QString error;
    if (!(on ? autostart::enable(&error) : autostart::disable(&error))) {
        print(stderr, QStringLiteral("%1: %2\n").arg(QLatin1String(program), error));
        return status_failed;
    }
    print(stdout, on ? QObject::tr("%1: starts at login, with its window hidden (%2)\n")
                           .arg(QLatin1String(program), autostart::entry_path())
                     : QObject::tr("%1: does not start at login\n").arg(QLatin1String(program)));
    return EXIT_SUCCESS;
}

}  // namespace

std::optional<int> handle_command_line(int argc, char** argv, LaunchOptions& options) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QObject::tr("The control panel of the %1: its mix level and its ring.").arg(QLatin1String(device_name)));
    // Qt's own options are written with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QObject::tr("Displays this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QObject::tr("Displays the version and exits."));
    const QCommandLineOption hidden(
        QStringLiteral("hidden"),
        QObject::tr("Starts with the window hidden, in the system tray only; with no display, without a window."));
    const QCommandLineOption autostart_option(
        QStringLiteral("autostart"),
        QObject::tr("Starts the panel at login with its window hidden (on), or no longer (off), and exits."),
        QStringLiteral("on|off"));
    const QCommandLineOption mix_option(
        QStringLiteral("mix"),
        QObject::tr("Sets the mix level to N (0 to 32), or steps it up or down by N (+N, -N), and exits."),
        QStringLiteral("N|+N|-N"));
    const QCommandLineOption ring_option(QStringLiteral("ring"),
                                         QObject::tr("Switches the ring on or off, or toggles it, and exits."),
                                         QStringLiteral("on|off|toggle"));
    const QCommandLineOption status_option(
        QStringLiteral("status"), QObject::tr("Prints the device's status, the mix level and the ring, and exits."));
    const QCommandLineOption json_option(QStringLiteral("json"), QObject::tr("With --status: prints it as JSON."));
    const QCommandLineOption quit_option(QStringLiteral("quit"),
                                         QObject::tr("Ends the running panel, saving as Quit does, and exits."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(hidden);
    parser.addOption(autostart_option);
    for (const QCommandLineOption* option : {&mix_option, &ring_option, &status_option, &json_option, &quit_option}) {
        parser.addOption(*option);
    }
    accept_qt_options(parser);

    // Without an application object, Qt's usage names no program.
    QString usage = parser.helpText();
    usage.replace(QLatin1String("<executable_name>"), QLatin1String(program));

    QString error;
    if (!parser.parse(arguments)) {
        error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        error = QObject::tr("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(autostart_option) && parser.value(autostart_option) != QLatin1String("on") &&
               parser.value(autostart_option) != QLatin1String("off")) {
        error = QObject::tr("--autostart takes on or off, not '%1'").arg(parser.value(autostart_option));
    }
    ControlRequest request;
    request.quit = parser.isSet(quit_option);
    const bool control = parser.isSet(mix_option) || parser.isSet(ring_option) || parser.isSet(status_option) ||
                         parser.isSet(json_option) || request.quit;
    const auto control_error = [&]() -> QString {
        if (parser.isSet(mix_option) && !request.set_mix(parser.value(mix_option))) {
            return QObject::tr("--mix takes a level from 0 to 32, or a step +N or -N, not '%1'")
                .arg(parser.value(mix_option));
        }
        if (parser.isSet(ring_option) && !request.set_ring(parser.value(ring_option))) {
            return QObject::tr("--ring takes on, off or toggle, not '%1'").arg(parser.value(ring_option));
        }
        if (parser.isSet(json_option) && !parser.isSet(status_option)) {
            return QObject::tr("--json goes with --status");
        }
        if (control && (parser.isSet(autostart_option) || parser.isSet(hidden))) {
            return QObject::tr("--mix, --ring, --status and --quit do not go with --autostart or --hidden");
        }
        return {};
    };
    if (error.isEmpty()) error = control_error();
    if (!error.isEmpty()) {
        print(stderr, QStringLiteral("%1: %2\n%3").arg(QLatin1String(program), error, usage));
        return status_usage;
    }
    if (parser.isSet(help)) {
        print(stdout, usage);
        return EXIT_SUCCESS;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QLatin1String(program), QLatin1String(RIFFTAP_VERSION)));
        return EXIT_SUCCESS;
    }

    if (parser.isSet(autostart_option)) return set_autostart(parser.value(autostart_option));
    if (control) {
        // Nothing to close: a signal ends the command at once.
        TerminationSignals::end_at_first_signal();
        // No window and no display: an application object only for the
        // translations of what it prints.
        int count = 1;
        QCoreApplication application(count, argv);
        install_translations();
        return run_control_command(request, parser.isSet(status_option), parser.isSet(json_option));
    }
    options.hidden = parser.isSet(hidden);
    options.activation_token = activation_token::from_environment();

    const bool platform_chosen = has("QT_QPA_PLATFORM") || parser.isSet(QStringLiteral("platform"));
    if (!platform_chosen && has("DISPLAY") && !has("WAYLAND_DISPLAY") &&
        !x_display_probe::answers(qgetenv("DISPLAY"), x_answer_wait_ms)) {
        print(stderr, QObject::tr("%1: no display: the X server of DISPLAY=%2 took the connection but did not "
                                  "answer in %3 s\n")
                          .arg(QLatin1String(program), qEnvironmentVariable("DISPLAY"))
                          .arg(x_answer_wait_ms / 1000));
        return status_no_display;
    }
    if (!platform_chosen && !has("DISPLAY") && !has("WAYLAND_DISPLAY")) {
        options.displayless = true;
        // Of Qt's platforms that need no display, "minimal" loads the least:
        // no font database and no screen to draw on. With no window to draw,
        // a desktop's theme plugin has nothing to do either.
        qputenv("QT_QPA_PLATFORM", "minimal");
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }
    g_previous_handler = qInstallMessageHandler(end_without_a_display);
    return std::nullopt;
}
